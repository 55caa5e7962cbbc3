#include "Update/fetch/DownloadBench.h"

#include <QCoreApplication>
#include <QDate>
#include <QTcpServer>
#include <QTcpSocket>

#include <gmock/gmock.h>

namespace ostrella {
namespace {

using test::HTTPSServer;
using test::ServerCertificate;
using test::waitUntil;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

using UpdateDownloadTest = test::DownloadBench;

TEST_F(UpdateDownloadTest, AFeedArrives) {
    server.answer(Answer{.body = "<rss/>"});
    const auto outcome = feed();
    EXPECT_EQ(outcome.arrived, "<rss/>");
    ASSERT_THAT(server.requests(), SizeIs(1));
    EXPECT_EQ(server.requests()[0].path, "/feed.xml");
    EXPECT_EQ(server.requests()[0].header("user-agent"), "Ostrella");
    EXPECT_EQ(server.requests()[0].header("accept-encoding"), "identity");
    EXPECT_TRUE(waitUntil([&] { return server.connections() == 0; }));
    EXPECT_THAT(timers.pending(), IsEmpty());
}

TEST_F(UpdateDownloadTest, NothingIsToldFromWithinTheCall) {
    Outcome outcome;
    askFeed(outcome, "http://127.0.0.1/feed.xml");
    EXPECT_FALSE(outcome.isThere());
    EXPECT_TRUE(waitUntil([&] { return outcome.isThere(); }));
}

TEST_F(UpdateDownloadTest, AFeedOfNothingArrivesAsSuch) {
    server.answer(Answer{});
    EXPECT_EQ(feed().arrived, "");
}

TEST_F(UpdateDownloadTest, AFeedOfTheMostBytesArrives) {
    server.answer(Answer{.body = std::string(Appcast::mostBytes, 'x')});
    EXPECT_EQ(feed().arrived, std::string(Appcast::mostBytes, 'x'));
}

TEST_F(UpdateDownloadTest, AFeedWithoutEndIsCutOff) {
    server.answer(Answer{.body = std::string(1 << 16, 'x'), .end = Answer::End::never});
    EXPECT_EQ(feed().refusal, "Update refused · The update feed is larger than 4 MiB.");
    EXPECT_TRUE(waitUntil([&] { return server.connections() == 0; }));
    // What is beyond the limit was on its way in the buffers of the network.
    EXPECT_LT(server.sent(), 64 << 20);
}

TEST_F(UpdateDownloadTest, AFeedThatStatesAGigabyteIsNotBegun) {
    server.answer(
        Answer{.body = "<rss>", .length = std::int64_t{1} << 30, .end = Answer::End::silence});
    EXPECT_EQ(feed().refusal, "Update refused · The update feed is larger than 4 MiB.");
}

TEST_F(UpdateDownloadTest, AFeedThatIsCutOffIsRefused) {
    server.answer(Answer{.body = "<rss>", .length = 100});
    EXPECT_THAT(feed().refusal, StartsWith("Update refused · The update feed cannot be fetched: "));
}

TEST_F(UpdateDownloadTest, OtherAnswersAreRefused) {
    for (const int status :
        {201, 204, 206, 304, 400, 401, 403, 404, 407, 410, 416, 429, 500, 503}) {
        server.answer(Answer{.status = status, .body = "<rss/>"});
        EXPECT_EQ(feed().refusal, "Update refused · The server answered " + std::to_string(status) +
                                      " (Said) instead of the update feed.");
    }
}

TEST_F(UpdateDownloadTest, AnErrorWithoutEndIsNotWaitedFor) {
    server.answer(
        Answer{.status = 500, .body = std::string(1 << 16, 'x'), .end = Answer::End::never});
    EXPECT_THAT(feed().refusal, StartsWith("Update refused · The server answered 500"));
    EXPECT_TRUE(waitUntil([&] { return server.connections() == 0; }));
}

TEST_F(UpdateDownloadTest, ItGoesWhereTheServerSendsIt) {
    for (const int status : {301, 302, 303, 307, 308}) {
        server.answer([&](const Request& request) {
            if (request.path == "/feed.xml") {
                return Answer{.status = status, .headers = {{"Location", "/a/b?c=1"}}};
            }
            return request.path == "/a/b?c=1"
                       ? Answer{.status = status, .headers = {{"Location", server.address("/end")}}}
                       : Answer{.body = request.path};
        });
        EXPECT_EQ(feed().arrived, "/end") << status;
    }
}

TEST_F(UpdateDownloadTest, ItDoesNotGoWhereAnybodyMightListen) {
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    const auto address = "http://127.0.0.1:" + std::to_string(plain.serverPort()) + "/feed.xml";
    server.answer(Answer{.status = 302, .headers = {{"Location", address}}});
    EXPECT_EQ(feed().refusal, "Update refused · The server sends on for the update feed to an "
                              "address that is not HTTPS: " +
                                  address);
    EXPECT_FALSE(plain.hasPendingConnections());
}

TEST_F(UpdateDownloadTest, ItDoesNotGoToFilesAndTheLike) {
    test::writeFile(folder.path() / "feed.xml", "<rss/>");
    limits = {};
    auto means = setup();
    means.allowsFiles = true;
    download = std::make_unique<UpdateDownload>(means);
    for (const auto& location : {"file://" + (folder.path() / "feed.xml").string(),
             std::string("data:text/xml,x"), std::string("ftp://127.0.0.1/"),
             std::string("qrc:/feed.xml"), std::string("https:///feed.xml")}) {
        server.answer(Answer{.status = 302, .headers = {{"Location", location}}});
        EXPECT_THAT(
            feed().refusal, StartsWith("Update refused · The server sends on for the update feed "))
            << location;
    }
}

TEST_F(UpdateDownloadTest, ACircleIsLeft) {
    server.answer(Answer{.status = 302, .headers = {{"Location", "/feed.xml"}}});
    EXPECT_EQ(feed().refusal,
        "Update refused · The server sends on for the update feed more than 10 times.");
    EXPECT_THAT(server.requests(), SizeIs(11));
}

TEST_F(UpdateDownloadTest, SentOnToNowhere) {
    server.answer(Answer{.status = 302});
    EXPECT_EQ(feed().refusal,
        "Update refused · The server sends on for the update feed, but not to where.");
    server.answer(Answer{.status = 302, .headers = {{"Location", "https://[::/%%"}}});
    EXPECT_EQ(feed().refusal,
        "Update refused · The server sends on for the update feed, but not to where.");
}

TEST_F(UpdateDownloadTest, AnUnknownAuthorityIsNotTrusted) {
    server.answer(Answer{.body = "<rss/>"});
    auto means = setup();
    means.tls.reset();
    download = std::make_unique<UpdateDownload>(means);
    EXPECT_THAT(feed().refusal,
        StartsWith("Update refused · The certificate of 127.0.0.1 is not trusted: "));
    EXPECT_THAT(server.requests(), IsEmpty());
}

/// Whoever configures the authorities cannot thereby turn the check off.
TEST_F(UpdateDownloadTest, TheCertificateIsCheckedInAnyCase) {
    server.answer(Answer{.body = "<rss/>"});
    auto means = setup();
    means.tls = QSslConfiguration::defaultConfiguration();
    means.tls->setPeerVerifyMode(QSslSocket::VerifyNone);
    download = std::make_unique<UpdateDownload>(means);
    EXPECT_THAT(feed().refusal,
        StartsWith("Update refused · The certificate of 127.0.0.1 is not trusted: "));
    EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(UpdateDownloadTest, WrongCertificatesAreNotTrustedEvenOfAKnownAuthority) {
    const QDate today = QDate::currentDate();
    const auto refusalOf = [&](const ServerCertificate& certificate) {
        HTTPSServer other(certificate);
        other.answer(Answer{.body = "<rss/>"});
        auto means = setup();
        means.tls = other.trust();
        download = std::make_unique<UpdateDownload>(means);
        const auto refusal = feed(other.address()).refusal;
        EXPECT_THAT(other.requests(), IsEmpty());
        return refusal;
    };
    const std::string start = "Update refused · The certificate of 127.0.0.1 is not trusted: ";
    EXPECT_THAT(refusalOf(ServerCertificate::make("DNS:updates.example.org")),
        StartsWith(start + "The host name did not match"));
    EXPECT_THAT(
        refusalOf(ServerCertificate::make("IP:127.0.0.1", today.addDays(-9), today.addDays(-2))),
        StartsWith(start));
    EXPECT_EQ(
        refusalOf(ServerCertificate::make("IP:127.0.0.1", today.addDays(3), today.addDays(9))),
        start + "The certificate is not yet valid.");
}

TEST_F(UpdateDownloadTest, AServerThatDoesNotSpeakTLS) {
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::newConnection, [&] {
        plain.nextPendingConnection()->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    });
    EXPECT_THAT(feed("https://127.0.0.1:" + std::to_string(plain.serverPort())).refusal,
        StartsWith("Update refused · The update feed cannot be fetched: "));
}

TEST_F(UpdateDownloadTest, NobodyAnswers) {
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const auto address = "https://127.0.0.1:" + std::to_string(gone.serverPort());
    gone.close();
    EXPECT_EQ(feed(address).refusal,
        "Update refused · The update feed cannot be fetched: Connection refused.");
}

TEST_F(UpdateDownloadTest, AServerThatSaysNothing) {
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    Outcome outcome;
    askFeed(outcome, "https://127.0.0.1:" + std::to_string(mute.serverPort()));
    ASSERT_TRUE(waitUntil([&] { return mute.hasPendingConnections(); }));
    timers.advance(29.9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.isThere());
    timers.advance(0.1);
    ASSERT_TRUE(waitUntil([&] { return outcome.isThere(); }));
    EXPECT_EQ(
        outcome.refusal, "Update refused · The server sent nothing of the update feed for 30 s.");
    EXPECT_THAT(timers.pending(), IsEmpty());
}

TEST_F(UpdateDownloadTest, AServerThatSaysNothingByTheRealTime) {
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    download = std::make_unique<UpdateDownload>(UpdateDownload::Setup{
        .folder = cache, .limits = {.silence = std::chrono::milliseconds(50)}});
    EXPECT_EQ(feed("https://127.0.0.1:" + std::to_string(mute.serverPort())).refusal,
        "Update refused · The server sent nothing of the update feed for 0.05 s.");
}

TEST_F(UpdateDownloadTest, AServerThatFallsSilent) {
    // The time before the answer does not count against the time after it.
    server.answer([this](const Request&) {
        timers.advance(20);
        return Answer{.body = "<rss>", .length = 100, .end = Answer::End::silence};
    });
    Outcome outcome;
    askFeed(outcome, server.address());
    const auto heard = [&] {
        const auto pending = timers.pending();
        return timers.now() == 20 && !pending.empty() && pending.front() > 29.9;
    };
    ASSERT_TRUE(waitUntil(heard));
    timers.advance(15);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.isThere());
    timers.advance(15);
    ASSERT_TRUE(waitUntil([&] { return outcome.isThere(); }));
    EXPECT_EQ(
        outcome.refusal, "Update refused · The server sent nothing of the update feed for 30 s.");
    EXPECT_TRUE(waitUntil([&] { return server.connections() == 0; }));
}

TEST_F(UpdateDownloadTest, AFeedThatDripsIsNotWaitedForForEver) {
    limits.silence = std::chrono::hours(1);
    makeDownload();
    server.answer(Answer{.body = "<rss>", .length = 100, .end = Answer::End::silence});
    Outcome outcome;
    askFeed(outcome, server.address());
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    timers.advance(300);
    ASSERT_TRUE(waitUntil([&] { return outcome.isThere(); }));
    EXPECT_EQ(outcome.refusal, "Update refused · The update feed takes longer than 300 s.");
}

TEST_F(UpdateDownloadTest, OnlyHTTPSIsAsked) {
    for (const std::string address :
        {"http://127.0.0.1/feed.xml", "ftp://127.0.0.1/feed.xml", "feed.xml", "",
            "https:///feed.xml", "HTTP://127.0.0.1/", "javascript:1", "data:text/xml,<rss/>"}) {
        EXPECT_THAT(feed(address).refusal,
            StartsWith("Update refused · The address of the update feed is not HTTPS: "))
            << address;
    }
    EXPECT_THAT(feed("http://name:secret@127.0.0.1/").refusal, EndsWith(": http://127.0.0.1/"));
}

TEST_F(UpdateDownloadTest, AFileIsAFeedOnlyWhereItIsAllowed) {
    test::writeFile(folder.path() / "my feed.xml", "<rss/>");
    const auto address = "file://" + (folder.path() / "my feed.xml").string();
    EXPECT_THAT(feed(address).refusal,
        StartsWith("Update refused · The address of the update feed is not HTTPS: file:///"));
    auto means = setup();
    means.allowsFiles = true;
    download = std::make_unique<UpdateDownload>(means);
    EXPECT_EQ(feed(address).arrived, "<rss/>");
    EXPECT_EQ(feed("file://" + (folder.path() / "other.xml").string()).refusal,
        "Update refused · Cannot read " + (folder.path() / "other.xml").string() +
            ": No such file or directory.");
    EXPECT_THAT(feed("file://" + folder.path().string()).refusal, EndsWith(": Is a directory."));
    EXPECT_THAT(
        feed("file:///dev/zero").refusal, StartsWith("Update refused · Cannot read /dev/zero: "));
    EXPECT_THAT(feed("file://elsewhere" + (folder.path() / "my feed.xml").string()).refusal,
        StartsWith("Update refused · The address of the update feed is not HTTPS: "));
    test::writeFile(folder.path() / "large.xml", std::string(Appcast::mostBytes + 1, 'x'));
    EXPECT_EQ(feed("file://" + (folder.path() / "large.xml").string()).refusal,
        "Update refused · The update feed is larger than 4 MiB.");
}

TEST_F(UpdateDownloadTest, WhatWasCancelledIsSilent) {
    server.answer(Answer{.body = "<rss/>"});
    Outcome cancelled;
    askFeed(cancelled, server.address());
    download->cancel();
    Outcome refused;
    askFeed(refused, "http://127.0.0.1/");
    download->cancel();
    Outcome replaced;
    askFeed(replaced, server.address());
    EXPECT_EQ(feed().arrived, "<rss/>");
    EXPECT_FALSE(cancelled.isThere());
    EXPECT_FALSE(refused.isThere());
    EXPECT_FALSE(replaced.isThere());
}

TEST_F(UpdateDownloadTest, ItMayGoFromWithinWhatItTells) {
    server.answer(Answer{.body = "<rss/>"});
    bool arrived = false;
    download->fetchFeed(
        server.address(),
        [&](const std::string&) {
            download.reset();
            arrived = true;
        },
        [](const std::string& text) { ADD_FAILURE() << text; });
    EXPECT_TRUE(waitUntil([&] { return arrived; }));
}

TEST_F(UpdateDownloadTest, TheNextFetchMayBeginFromWithinWhatItTells) {
    server.answer([](const Request& request) { return Answer{.body = request.path}; });
    Outcome second;
    download->fetchFeed(
        server.address("/first"),
        [&](const std::string&) { askFeed(second, server.address("/second")); },
        [](const std::string& text) { ADD_FAILURE() << text; });
    EXPECT_TRUE(waitUntil([&] { return second.isThere(); }));
    EXPECT_EQ(second.arrived, "/second");
}

/// A line for the log stays a line, whatever a server says.
TEST_F(UpdateDownloadTest, WhatTheServerSaysIsShownPlainly) {
    const auto location = "ftp://h/" + std::string(5000, 'x');
    server.answer(Answer{.status = 302, .headers = {{"Location", location}}});
    const auto refusal = feed().refusal;
    EXPECT_THAT(refusal, HasSubstr("ftp://h/xxx"));
    EXPECT_LT(refusal.size(), 400u);
}

} // namespace
} // namespace ostrella
