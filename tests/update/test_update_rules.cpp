// The update checker's rules that need no network: version comparison, the feed walk, the
// address and name rules, the proxy rule, the download checks and the log's text.
#include "support/ScopedEnvironment.h"
#include "support/SmallFileSystem.h"
#include "update/InstallerFile.h"
#include "update/ProxyRule.h"
#include "update/TransferStallRule.h"
#include "update/TransferTrace.h"
#include "update/UpdateFeed.h"
#include "update/UpdaterEngine.h"
#include "update/UpdaterLog.h"
#include "update/VersionCompare.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The permission bits of a file or folder, as `ls -l` shows them.
int modeOf(const QString& path) {
    const auto perms = std::filesystem::status(path.toStdString()).permissions();
    return static_cast<int>(perms & std::filesystem::perms::mask);
}

TEST(VersionCompare, NewerAndOfferedAsOneTable) {
    const QString manyDigits = QStringLiteral("3.0.") + QString(25, u'9');
    struct Case {
        QString running;
        QString candidate;
        bool newer;
        bool offered;
    };
    const Case cases[] = {
        {"3.0.2", "3.0.10", true, true},
        {"3.0.2", "3.1", true, true},
        {"3.0.2", "3.0.1", false, false},
        {"3.0.2", "3.0.2", false, false},
        {"3.0.2", "3.0.2.0", true, true},  // more groups
        {"3.0.2", "3.00.2", false, false}, // equal groups, same count, other text
        {"3.0", "3.0.0", true, true},
        {"3.0.0", "3.0", false, false},
        {"3.1", "3.01", false, false},    // leading zeros do not count
        {"3.0.2", "3.0.2b1", true, true}, // letters only separate
        {"3.0.2", "Version 3.0.3", true, true},
        {"3.0.2", "", false, false},
        {"", "1", true, true},
        {"", "", false, false},
        {"3.0.2", manyDigits, true, true}, // a group too long for 64 bits saturates
        {manyDigits, "3.0.2", false, false},
        {"3.0.2", "3.0.2B", false, false},  // "B" gives no group: same groups, same count
        {"3.0.2b", "3.0.2B", false, false}, // the running text, letter case aside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.running + " vs " + c.candidate).toStdString());
        EXPECT_EQ(VersionCompare::VersionIsNewer(c.running, c.candidate), c.newer);
        EXPECT_EQ(VersionCompare::isOffered(c.running, c.candidate), c.offered);
    }
}

TEST(VersionCompare, GroupsAreDigitRuns) {
    EXPECT_EQ(VersionCompare::versionGroups(u"Version 3.0.2 (377)"), (QList<qint64>{3, 0, 2, 377}));
    EXPECT_EQ(VersionCompare::versionGroups(u"3..01"), (QList<qint64>{3, 1}));
    EXPECT_TRUE(VersionCompare::versionGroups(u"beta").isEmpty());
    EXPECT_EQ(VersionCompare::versionGroups(QString(25, u'9')),
              QList<qint64>{std::numeric_limits<qint64>::max()});
}

// An item of a feed; `enclosure` is the enclosure element's attributes (empty: no enclosure).
QByteArray item(const QByteArray& enclosure, const QByteArray& more = {}) {
    QByteArray text = "<item><title>x</title>" + more;
    if (!enclosure.isNull())
        text += "<enclosure " + enclosure + "/>";
    return text + "</item>";
}

QByteArray feed(const QByteArray& items) {
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" "
           "xmlns:sparkle=\"https://feeds.quarnix.example/xml-namespaces/update\">"
           "<channel><title>Quarnix</title>" +
           items + "</channel></rss>";
}

// The text in UTF-16 after its byte-order mark, each unit as it stands.
QByteArray inUtf16(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    for (const QChar unit : text) {
        bytes += char(unit.unicode() & 0xFF);
        bytes += char(unit.unicode() >> 8);
    }
    return bytes;
}

FeedReading readFeed(const QByteArray& body) {
    return UpdateFeed::read(body, QStringLiteral("3.0.2"), QStringLiteral("?"));
}

TEST(UpdateFeed, FirstNewerItemInDocumentOrderIsOffered) {
    const FeedReading reading =
        readFeed(feed(item("sparkle:shortVersionString=\"3.0.1\" urlWin64=\"https://a/old\"") +
                      item("sparkle:shortVersionString=\"3.0.3\" urlWin64=\"https://a/303\" "
                           "lengthWin64=\"12345.9\" MD5Win64=\"ABC\"") +
                      item("sparkle:shortVersionString=\"3.1.0\" urlWin64=\"https://a/310\"")));
    ASSERT_EQ(reading.outcome, FeedReading::Offered);
    EXPECT_EQ(reading.offer.version, "3.0.3");
    EXPECT_EQ(reading.offer.downloadUrl, "https://a/303");
    EXPECT_EQ(reading.offer.length, 12345);
    EXPECT_EQ(reading.offer.checksum, "ABC");
}

TEST(UpdateFeed, ASkippedVersionIsPassedOverWithEveryOneNotNewer) {
    const QByteArray items = item("sparkle:shortVersionString=\"3.1\"") +
                             item("sparkle:shortVersionString=\"3.0.5\"") +
                             item("sparkle:shortVersionString=\"3.2\"");
    const struct {
        const char* skipped;
        const char* offered;
    } cases[] = {{"", "3.1"}, {"3.1", "3.2"}, {"3.0.9", "3.1"}, {"3.2", ""}, {"4", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skipped);
        const FeedReading reading =
            UpdateFeed::read(feed(items), QStringLiteral("3.0.2"), QStringLiteral("?"), c.skipped);
        EXPECT_EQ(reading.outcome, *c.offered ? FeedReading::Offered : FeedReading::NothingNewer);
        EXPECT_EQ(reading.offer.version, QString::fromUtf8(c.offered));
    }
}

TEST(UpdateFeed, EnclosureRules) {
    struct Case {
        const char* name;
        QByteArray items;
        FeedReading::Outcome outcome;
        const char* version;
    };
    const Case cases[] = {
        {"only the running version", item("sparkle:shortVersionString=\"3.0.2\""),
         FeedReading::NothingNewer, ""},
        {"an item without enclosure is passed over",
         item(QByteArray()) + item("sparkle:shortVersionString=\"3.2\""), FeedReading::Offered,
         "3.2"},
        {"only the first enclosure counts",
         "<item><enclosure sparkle:shortVersionString=\"3.0.1\"/>"
         "<enclosure sparkle:shortVersionString=\"9.0\"/></item>",
         FeedReading::NothingNewer, ""},
        {"sparkle:version when the short version is empty",
         item("sparkle:shortVersionString=\"\" sparkle:version=\"3.1\""), FeedReading::Offered,
         "3.1"},
        {"sparkle:version alone, with line ends and blanks around it",
         item("sparkle:version=\"&#10; 3.4&#10;\""), FeedReading::Offered, "3.4"},
        {"sparkle:version ignored beside a short version",
         item("sparkle:shortVersionString=\"3.0.1\" sparkle:version=\"9.9\""),
         FeedReading::NothingNewer, ""},
        {"no version at all", item("urlWin64=\"https://a/x\""), FeedReading::NothingNewer, ""},
        {"element names in any case", "<ITEM><Enclosure sparkle:version=\"4\"/></ITEM>",
         FeedReading::Offered, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FeedReading reading = readFeed(feed(c.items));
        EXPECT_EQ(reading.outcome, c.outcome);
        EXPECT_EQ(reading.offer.version, QString::fromUtf8(c.version));
    }
}

TEST(UpdateFeed, LengthAndMissingFields) {
    const struct {
        QByteArray length;
        qint64 expected;
    } cases[] = {{"12345.9", 12345}, {"", 0},      {"abc", 0},
                 {"77", 77},         {"-3.5", -3}, {"9007199254740993", 9007199254740993},
                 {"1e5", 1}};
    for (const auto& c : cases) {
        const FeedReading reading =
            readFeed(feed(item("sparkle:version=\"3.1\" lengthWin64=\"" + c.length + "\"")));
        ASSERT_EQ(reading.outcome, FeedReading::Offered);
        EXPECT_EQ(reading.offer.length, c.expected) << c.length.constData();
        EXPECT_TRUE(reading.offer.downloadUrl.isEmpty());
        EXPECT_TRUE(reading.offer.checksum.isEmpty());
    }
}

// A version text no release carries is no offer, and the reading says why, in a few words
// whatever the feed holds; the blanks and line ends around a version are not part of it.
TEST(UpdateFeed, AVersionNoReleaseCarriesIsPassedOver) {
    const QByteArray longest(UpdateFeed::MaximumVersionLength, '3');
    const struct {
        const char* name;
        QByteArray version;  // as written in the attribute
        const char* offered; // empty: none
        const char* why;     // in the reading's note; empty: none
    } cases[] = {
        {"an ordinary version", "3.1", "3.1", ""},
        {"words and blanks inside", "Version 3.1 (377)", "Version 3.1 (377)", ""},
        {"line ends before it", "&#10;&#10;&#10;&#10;3.1", "3.1", ""},
        {"blanks, tabs and line ends around it", " &#9;3.1&#13;&#10; ", "3.1", ""},
        {"as long as a version may be", longest, longest.constData(), ""},
        {"one character longer", longest + '3', "", "it has 41 characters, more than 40."},
        {"100000 characters", QByteArray(100000, '3'), "",
         "it has 100000 characters, more than 40."},
        {"a line end inside", "3.1&#10;beta", "", "holds a control or format character."},
        {"a tab inside", "3.1&#9;2", "", "holds a control or format character."},
        {"a control of the second set", "3.1&#x9B;2J", "", "holds a control or format character."},
        {"a direction override", "3.1&#x202E;", "", "holds a control or format character."},
        {"a zero-width space", "3&#x200B;.1", "", "holds a control or format character."},
        {"a line separator", "3.1&#x2028;4", "", "holds a control or format character."},
        {"a paragraph separator", "3.1&#x2029;4", "", "holds a control or format character."},
        {"a letter beyond the first plane", "3.1&#x1D49C;", "3.1\U0001D49C", ""},
    };
    const auto expectReading = [](const FeedReading& reading, const char* offered,
                                  const char* why) {
        EXPECT_EQ(reading.outcome, *offered ? FeedReading::Offered : FeedReading::NothingNewer);
        EXPECT_EQ(reading.offer.version, QString::fromUtf8(offered));
        if (*why) {
            EXPECT_TRUE(reading.passedOver.startsWith(QStringLiteral("The feed's version \"3")))
                << reading.passedOver.toStdString();
            EXPECT_TRUE(reading.passedOver.endsWith(QString::fromUtf8(why)))
                << reading.passedOver.toStdString();
            EXPECT_LE(reading.passedOver.size(), 150);
        } else {
            EXPECT_TRUE(reading.passedOver.isEmpty()) << reading.passedOver.toStdString();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectReading(readFeed(feed(item("sparkle:shortVersionString=\"" + c.version + "\"") +
                                    item("sparkle:shortVersionString=\"3.0.1\""))),
                      c.offered, c.why);
    }
    // Half of a surrogate pair, which only a feed in UTF-16 can hold as it stands.
    const struct {
        const char* name;
        QString version;
    } halves[] = {
        {"a first half before a digit", QStringLiteral("3.1") + QChar(0xD800) + u'4'},
        {"a first half at the end", QStringLiteral("3.1") + QChar(0xDBFF)},
        {"a second half alone", QStringLiteral("3.") + QChar(0xDC00) + u'1'},
    };
    for (const auto& c : halves) {
        SCOPED_TRACE(c.name);
        const QString text =
            QString::fromUtf8(feed(item("sparkle:shortVersionString=\"%1\""))).arg(c.version);
        expectReading(readFeed(inUtf16(text)), "", "holds a control or format character.");
    }

    // The walk goes on past a version passed over, and the note stays.
    const FeedReading reading = readFeed(feed(item("sparkle:shortVersionString=\"3.1&#10;x\"") +
                                              item("sparkle:shortVersionString=\"3.2\"")));
    EXPECT_EQ(reading.outcome, FeedReading::Offered);
    EXPECT_EQ(reading.offer.version, "3.2");
    EXPECT_FALSE(reading.passedOver.isEmpty());
    // Of two versions passed over, the note names the first.
    const FeedReading twice = readFeed(feed(item("sparkle:shortVersionString=\"3.1&#10;first\"") +
                                            item("sparkle:shortVersionString=\"3.2&#10;last\"")));
    EXPECT_EQ(twice.outcome, FeedReading::NothingNewer);
    EXPECT_EQ(twice.passedOver, "The feed's version \"3.1\nfirst\" is no version: it holds a "
                                "control or format character.");
    // sparkle:version stands in for a short version that is blank.
    EXPECT_EQ(readFeed(feed(item("sparkle:shortVersionString=\" &#10;\" sparkle:version=\"3.4\"")))
                  .offer.version,
              "3.4");
}

TEST(UpdateFeed, NotXmlAndOtherRoots) {
    EXPECT_EQ(readFeed("<html><body>Moved</body>").outcome, FeedReading::NotXml);
    EXPECT_EQ(readFeed("").outcome, FeedReading::NotXml);
    EXPECT_EQ(readFeed("Service unavailable").outcome, FeedReading::NotXml);
    EXPECT_EQ(
        readFeed("<feed><channel>" + item("sparkle:version=\"9\"") + "</channel></feed>").outcome,
        FeedReading::NothingNewer);
}

TEST(UpdateFeed, ReleaseNotesLanguageChoice) {
    const auto link = [](const char* lang, const char* url) {
        QByteArray text = "<sparkle:releaseNotesLink";
        if (lang)
            text += QByteArray(" xml:lang=\"") + lang + "\"";
        return text + ">" + url + "</sparkle:releaseNotesLink>";
    };
    struct Case {
        const char* name;
        QByteArray links;
        const char* expected;
    };
    const Case cases[] = {
        {"the link without a language wins",
         link("de", "https://n/de") + link(nullptr, "https://n/all") + link("fr", "https://n/fr"),
         "https://n/all"},
        {"first other language as fallback",
         link("de", "https://n/de") + link("fr", "https://n/fr"), "https://n/de"},
        {"an empty fallback is passed over", link("de", "") + link("fr", "https://n/fr"),
         "https://n/fr"},
        {"CDATA is not a text child",
         "<sparkle:releaseNotesLink><![CDATA[https://n/cdata]]></sparkle:releaseNotesLink>", ""},
        {"text kept untrimmed", link(nullptr, " https://n/x "), " https://n/x "},
        {"the language ?", link("de", "https://n/de") + link("?", "https://n/q"), "https://n/q"},
        {"no link", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FeedReading reading = readFeed(feed(item("sparkle:version=\"3.1\"", c.links)));
        ASSERT_EQ(reading.outcome, FeedReading::Offered);
        EXPECT_EQ(reading.offer.releaseNotesUrl, QString::fromUtf8(c.expected));
    }
}

TEST(UpdaterEngine, FindDomainNameAndLookupHost) {
    const struct {
        const char* url;
        const char* domain;
        const char* host;
    } cases[] = {
        {"https://updates.quarnix.example/app-updates/appcast.xml", "updates.quarnix.example",
         "updates.quarnix.example"},
        {"https://127.0.0.1:8443/app-updates/appcast.xml", "127.0.0.1:8443", "127.0.0.1"},
        {"https://updates.quarnix.example", "updates.quarnix.example", "updates.quarnix.example"},
        {"https://user:secret@host.example:99/x", "user:secret@host.example:99", "host.example"},
        {"https://[::1]:8443/feed", "[::1]:8443", "::1"},
        {"no address", "", ""},
        {"//host/path", "host", "host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const QString domain = UpdaterEngine::FindDomainName(QString::fromUtf8(c.url));
        EXPECT_EQ(domain, QString::fromUtf8(c.domain));
        EXPECT_EQ(UpdaterEngine::bareHost(domain), QString::fromUtf8(c.host));
    }
}

TEST(UpdaterEngine, ApplicationNameFromTheExecutable) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"quarnix", "quarnix"},           {"Quarnix.exe", "Quarnix"},
        {"Quarnix.debug", "Quarnix"},     {"Quarnix.EXE", "Quarnix"},
        {"Quarnix.app.debug", "Quarnix"}, {"Quarnix.exe.exe", "Quarnix.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdaterEngine::appNameFromExecutable(QString::fromUtf8(c.file)),
                  QString::fromUtf8(c.name))
            << c.file;
}

TEST(ProxyRule, AddressAndPort) {
    EXPECT_EQ(ProxyRule::proxyOption({"proxy.lan", 8080}), "proxy.lan:8080");
    EXPECT_EQ(ProxyRule::proxyOption({"proxy.lan", 0}), "proxy.lan");
    EXPECT_EQ(ProxyRule::proxyOption({"proxy.lan", -1}), "proxy.lan");
    EXPECT_EQ(ProxyRule::proxyOption({"", 8080}), "");
}

TEST(ProxyRule, AValueWithoutASchemeIsAnHttpProxy) {
    const struct {
        QByteArray value;
        QByteArray read;
    } cases[] = {
        {"localhost:3128", "http://localhost:3128"},
        {"127.0.0.1:3128", "http://127.0.0.1:3128"},
        {" proxy.lan ", "http://proxy.lan"},
        {"[::1]:3128", "http://[::1]:3128"},
        {"http://proxy.lan:3128", "http://proxy.lan:3128"},
        {"socks5://proxy.lan:1080", "socks5://proxy.lan:1080"},
        {"", ""},
        {QByteArray(), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProxyRule::withHttpScheme(c.value), c.read) << c.value.constData();
}

// The environment's proxy, written with or without a scheme, is found; no_proxy still lets a
// host be reached directly.
TEST(ProxyRule, TheEnvironmentsProxyWithOrWithoutAScheme) {
    const struct {
        const char* proxy;
        const char* noProxy;
        QString option;
    } cases[] = {
        {"http://127.0.0.1:3128", nullptr, "127.0.0.1:3128"},
        {"127.0.0.1:3128", nullptr, "127.0.0.1:3128"},
        {"localhost:3128", nullptr, "localhost:3128"},
        {"localhost:3128", "updates.quarnix.example", ""},
        {"localhost:3128", ".quarnix.example", ""},
        {"localhost:3128", "other.example", "localhost:3128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.proxy) + " no_proxy=" + (c.noProxy ? c.noProxy : "(none)"));
        const ScopedEnvironment environment{
            {"https_proxy", c.proxy}, {"HTTPS_PROXY", {}}, {"http_proxy", {}},
            {"HTTP_PROXY", {}},       {"all_proxy", {}},   {"ALL_PROXY", {}},
            {"no_proxy", c.noProxy},  {"NO_PROXY", {}},
        };
        ProxySetting proxy;
        ProxyRule::SetSocketProxy(proxy, QUrl("https://updates.quarnix.example/feed"));
        EXPECT_EQ(ProxyRule::proxyOption(proxy), c.option);
    }
}

// The verdict on `bytes` as received, read back from where they were written.
InstallerFile::Verdict verdictOn(QByteArray bytes, qint64 length, const QString& checksum) {
    QBuffer received(&bytes);
    received.open(QIODevice::ReadWrite | QIODevice::Append);
    return InstallerFile::verify(received, length, checksum);
}

TEST(InstallerFile, LengthAndChecksum) {
    const QByteArray body = "installer bytes";
    const QString md5 =
        QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
    using V = InstallerFile::Verdict;
    EXPECT_EQ(verdictOn(body, body.size(), md5), V::Sound);
    EXPECT_EQ(verdictOn(body, body.size(), md5.toUpper()), V::Sound);
    EXPECT_EQ(verdictOn(body, body.size() + 1, md5), V::WrongLength);
    EXPECT_EQ(verdictOn(body, body.size() - 1, md5), V::WrongLength);
    EXPECT_EQ(verdictOn(body, body.size(), QString()), V::WrongChecksum);
    EXPECT_EQ(verdictOn(body, body.size(), QString(32, u'0')), V::WrongChecksum);
    EXPECT_EQ(verdictOn({}, 0, QString()), V::WrongChecksum);
}

// Creates the installer file exclusively and writes `bytes` into it.
bool createWith(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return InstallerFile::create(file) && file.write(bytes) == bytes.size() && file.flush();
}

TEST(InstallerFile, FreeNamesAndExclusiveCreation) {
    QTemporaryDir dir;
    const QString first = dir.filePath("install.exe");
    EXPECT_EQ(InstallerFile::FindTempFile(dir.path()), first);
    for (const char* taken : {"install.exe", "install1.exe"}) {
        QFile file(dir.filePath(taken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const QString next = InstallerFile::FindTempFile(dir.path());
    EXPECT_EQ(next, dir.filePath("install2.exe"));
    ASSERT_TRUE(createWith(next, "new bytes"));
    QFile written(next);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "new bytes");
    EXPECT_EQ(modeOf(next), 0600);
    // The older installers stay, and an existing file or link is never written through.
    QFile old(first);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_FALSE(createWith(first, "over"));
    const QString target = dir.filePath("target");
    const QString link = dir.filePath("install3.exe");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(InstallerFile::FindTempFile(dir.path()), dir.filePath("install4.exe"));
    EXPECT_FALSE(createWith(link, "through"));
    EXPECT_FALSE(QFile::exists(target));
}

// When a transfer has stalled, on a clock of the test's own that a transfer's progress reports
// read every 20 ms: under one byte a second for the limit, seen one limit after the last byte
// whatever came before it, and a steady byte a second is no stall.
TEST(TransferStallRule, UnderOneByteASecondForTheLimit) {
    using namespace std::chrono_literals;
    // The byte a second that the host means to send, each seventh one 40 ms late.
    const auto steady = [](qint64 now) {
        qint64 bytes = 0;
        for (qint64 k = 1; k * 1000 <= now; ++k)
            bytes += k * 1000 + (k % 7 == 0 ? 40 : 0) <= now;
        return bytes;
    };
    const struct {
        const char* name;
        std::chrono::milliseconds limit;
        std::function<qint64(qint64)> receivedBy; // bytes in all at a time
        qint64 stalledAt;                         // -1: not within ten minutes
    } cases[] = {
        {"nothing at all", 30s, [](qint64) { return 0; }, 30000},
        {"half a second of nothing", 500ms, [](qint64) { return 0; }, 500},
        {"a burst, then nothing", 30s, [](qint64 now) { return std::min<qint64>(now, 5000) * 100; },
         35000},
        {"a steady byte a second", 30s, steady, -1},
        {"a byte every 1.5 s", 30s, [](qint64 now) { return now / 1500; }, 30000},
        {"a byte every 2.5 s, never 3 s without one", 3s, [](qint64 now) { return now / 2500; },
         3000},
        {"ten bytes a second", 500ms, [](qint64 now) { return now / 100; }, -1},
        {"no limit", 0ms, [](qint64) { return 0; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferStallRule rule(c.limit);
        rule.start(0);
        qint64 stalledAt = -1;
        for (qint64 now = 0; now <= 600000 && stalledAt < 0; now += 20) {
            if (rule.stalledAt(now, c.receivedBy(now)))
                stalledAt = now;
        }
        EXPECT_EQ(stalledAt, c.stalledAt);
    }
}

TEST(UpdaterLog, TextOfTheTrace) {
    EXPECT_EQ(UpdaterLog::traceText("a\r\nb\rc\n"), "a\nb\nc\n");
    EXPECT_EQ(UpdaterLog::traceText("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    // Not UTF-8: read as ISO 8859-1, not refused.
    EXPECT_EQ(UpdaterLog::traceText("caf\xe9"), QString::fromLatin1("caf\xe9"));
}

TEST(UpdaterLog, CredentialsInTheTraceAreHidden) {
    using UpdaterLog::TraceKind;
    constexpr TraceKind Text = TraceKind::Text;
    constexpr TraceKind Received = TraceKind::Received;
    constexpr TraceKind Sent = TraceKind::Sent;
    const struct {
        TraceKind kind;
        const char* trace;
        const char* logged;
    } cases[] = {
        {Sent,
         "GET / HTTP/1.1\r\nHost: h\r\nAuthorization: Basic dXNlcjpwYXNz\r\nAccept: */*\r\n\r\n",
         "> GET / HTTP/1.1\r\n> Host: h\r\n> Authorization: [hidden]\r\n> Accept: */*\r\n> \r\n"},
        {Sent, "CONNECT h:443 HTTP/1.1\r\nproxy-authorization: Basic YTpi\r\n\r\n",
         "> CONNECT h:443 HTTP/1.1\r\n> proxy-authorization: [hidden]\r\n> \r\n"},
        {Sent, "Cookie: session=1; id=2\r\n", "> Cookie: [hidden]\r\n"},
        {Sent, "COOKIE:x", "> COOKIE: [hidden]\n"},
        {Text, "h2h3 [authorization: Bearer t0ken]\n", "* h2h3 [authorization: [hidden]\n"},
        {Text, "[HTTP/2] [1] [:method: GET] [cookie: a=b]\n",
         "* [HTTP/2] [1] [:method: GET] [cookie: [hidden]\n"},
        // Only a few fields that carry no secret keep their values.
        {Received, "Accept-Cookie: x\r\nX-Auth-Token: t0ken\r\nAuthentication-Info: rspauth=1\r\n",
         "< Accept-Cookie: [hidden]\r\n< X-Auth-Token: [hidden]\r\n"
         "< Authentication-Info: [hidden]\r\n"},
        {Received, "Content-Length: 12\r\nconnection: close\r\nServer: test\r\n",
         "< Content-Length: 12\r\n< connection: close\r\n< Server: test\r\n"},
        {Text, "Connected to h (127.0.0.1) port 443 (#0)\n",
         "* Connected to h (127.0.0.1) port 443 (#0)\n"},
        {Received, "Set-Cookie: sid=s3cret; Path=/\r\n", "< Set-Cookie: [hidden]\r\n"},
        {Text, "h2h3 [set-cookie: sid=s3cret]\n", "* h2h3 [set-cookie: [hidden]\n"},
        // A field name that a blank or a tab ends, a folded line, a second field after a tab.
        {Received, "Set-Cookie :a=s3cret\r\n", "< Set-Cookie : [hidden]\r\n"},
        {Received, "Set-Cookie\t: a=s3cret\r\n", "< Set-Cookie\\t: [hidden]\r\n"},
        {Received, "X-A: 1\r\n folded=s3cret\r\n\tmore=s3cret\r\n",
         "< X-A: [hidden]\r\n<  [hidden]\r\n< \\t[hidden]\r\n"},
        {Received, "Content-Type: text/plain\tSet-Cookie: a=s3cret\r\n",
         "< Content-Type: text/plain [hidden]\r\n"},
        {Received, "Content-Type:\ttext/plain\r\n", "< Content-Type:\\ttext/plain\r\n"},
        {Received, "X-A: 1\tSet-Cookie: a=s3cret\r\n", "< X-A: [hidden]\r\n"},
        // A control character never starts a line of its own.
        {Received, "X-Note: fine\rSet-Cookie: crsess=s3cret\r\n", "< X-Note: [hidden]\r\n"},
        {Received, "Server: fine\rSet-Cookie: crsess=s3cret\r\r\n", "< Server: fine [hidden]\r\n"},
        {Received, "HTTP/1.1 200 OK\r\rForged line\r\n", "< HTTP/1.1 200 OK\\r\\rForged line\r\n"},
        {Received, "HTTP/1.1 200 Connection established\x1b[2J\x7f\r\n",
         "< HTTP/1.1 200 Connection established\\x1B[2J\\x7F\r\n"},
        {Text, "Received \x01\x02\x03\n", "* Received \\x01\\x02\\x03\n"},
        // UTF-8 stays as it is, but not its controls and line separators, nor bytes outside it:
        // an encoded surrogate is not UTF-8.
        {Received, "Server: caf\xc3\xa9\xc2\x85x\xe2\x80\xa8y\xe9\r\n",
         "< Server: caf\xc3\xa9\\xC2\\x85x\\xE2\\x80\\xA8y\\xE9\r\n"},
        {Received,
         "HTTP/1.1 404 a\xed\xa0\x85"
         "b\x7f"
         "c\r\n",
         "< HTTP/1.1 404 a\\xED\\xA0\\x85b\\x7Fc\r\n"},
        // Addresses: no user part, query or fragment, however many stand in a line.
        {Sent, "GET /feed.xml?token=t0ken HTTP/1.1\r\n", "> GET /feed.xml?[hidden] HTTP/1.1\r\n"},
        {Received, "Location: https://u:p@h/next?token=t0ken#part\r\n",
         "< Location: https://h/next?[hidden]\r\n"},
        {Received, "Location: next?token=t0ken\r\n", "< Location: next?[hidden]\r\n"},
        {Received, "Location: //bob:pw@h/x\r\n", "< Location: https://h/x\r\n"},
        {Received, "Location: https://h/a#access_token=t0ken\r\n",
         "< Location: https://h/a#[hidden]\r\n"},
        {Received, "Location: next#access_token=t0ken\r\n", "< Location: next#[hidden]\r\n"},
        {Text, "Issue another request to this URL: 'https://h/a?token=t0ken'\n",
         "* Issue another request to this URL: 'https://h/a?[hidden]'\n"},
        {Text, "Issue another request to this URL: 'https://h/a#access_token=t0ken'\n",
         "* Issue another request to this URL: 'https://h/a#[hidden]'\n"},
        {Text, "Refused to fetch http://user:pa@ss@h:1/a?b\n",
         "* Refused to fetch http://h:1/a?[hidden]\n"},
        {Text, "from https://a:b@h1/x?s=1 to //c:d@h2/y#t and https://e:f@h3\n",
         "* from https://h1/x?[hidden] to //h2/y#[hidden] and https://h3\n"},
        {Text, "https://a:b@h1/,https://c:d@h2/\n", "* https://h1/,https://h2/\n"},
        {Text, "Server auth using Basic with user 'someone'\n",
         "* Server auth using Basic with user '[hidden]'\n"},
        {Text, "h2h3 [:path: /a?token=t0ken]\n", "* h2h3 [:path: /a?[hidden]\n"},
        {Sent, "GET /a? HTTP/1.1\r\nAccept: */*\r\n", "> GET /a? HTTP/1.1\r\n> Accept: */*\r\n"},
        // A quote or a bracket in a query does not end it: it goes on to the blank.
        {Sent, "GET /next?x'token=t0ken HTTP/1.1\r\n", "> GET /next?[hidden] HTTP/1.1\r\n"},
        {Sent, "GET /a?'token=t0ken\"<b> HTTP/1.1\r\n", "> GET /a?[hidden] HTTP/1.1\r\n"},
        {Text, "h2h3 [:path: /a?x\"token=t0ken]\n", "* h2h3 [:path: /a?[hidden]\n"},
        // A carriage return ends a query as a blank does, and stays on the line as an escape.
        {Received, "HTTP/1.1 302 Moved to /next?token=t0ken\rForged line\r\n",
         "< HTTP/1.1 302 Moved to /next?[hidden]\\rForged line\r\n"},
        {Sent, "Host: 127.0.0.1:8443\r\n", "> Host: 127.0.0.1:8443\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdaterLog::logSafe(c.trace, c.kind), QByteArray(c.logged)) << c.trace;
}

// An address is read as libcurl reads it: whatever it would send as a user or a password stays
// out of the log, however odd the address's form, and what it cannot read is hidden whole.
TEST(UpdaterLog, AddressesAreReadAsLibcurlReadsThem) {
    using UpdaterLog::TraceKind;
    const struct {
        TraceKind kind;
        const char* trace;
        const char* logged;
    } cases[] = {
        // A redirect's target, in forms libcurl follows with the user and password in them.
        {TraceKind::Received, "Location: https://alice:pa'ss@h/next\r\n",
         "< Location: https://h/next\r\n"},
        {TraceKind::Received, "Location: https:/bob:pw@h/next\r\n",
         "< Location: https://h/next\r\n"},
        {TraceKind::Received, "Location: https:///dave:pw@h/next\r\n",
         "< Location: https://h/next\r\n"},
        {TraceKind::Received, "Location: https://erin:pass word@h/next \r\n",
         "< Location: https://h/next \r\n"},
        {TraceKind::Received, "Location: https:/\\gina:pw@h/next?a=1\r\n",
         "< Location: https://h/next?[hidden]\r\n"},
        {TraceKind::Received, "location:  ///dave:pw@h/next#top\r\n",
         "< location:  https://h/next#[hidden]\r\n"},
        {TraceKind::Received, "Location: https://:pw@h/\r\n", "< Location: https://h/\r\n"},
        {TraceKind::Received, "Location: https://frank@h/\r\n", "< Location: https://h/\r\n"},
        // A user without a password, in a form whose user part no "//" leads.
        {TraceKind::Received, "Location: https:/frank@h/next\r\n",
         "< Location: https://h/next\r\n"},
        // A query or fragment that a quote cuts into pieces goes whole, with or without a user.
        {TraceKind::Received, "Location: https://u:p@h/next?x'token=t0ken\r\n",
         "< Location: https://h/next?[hidden]\r\n"},
        {TraceKind::Received, "Location: https://h/a#x'access_token=t0ken\r\n",
         "< Location: https://h/a#[hidden]\r\n"},
        {TraceKind::Received, "Location: https://h/a?x'token=t0ken#y'frag=t0ken\r\n",
         "< Location: https://h/a?[hidden]\r\n"},
        // Targets libcurl cannot read, and so does not follow.
        {TraceKind::Received, "Location: https://ivy:pw@h:99999/\r\n", "< Location: [hidden]\r\n"},
        {TraceKind::Received, "Location: https:\\\\gina:pw@h/\r\n", "< Location: [hidden]\r\n"},
        {TraceKind::Received, "Location: https://u:p@h@x/\r\n", "< Location: [hidden]\r\n"},
        // The address libcurl goes on to, as it writes it.
        {TraceKind::Text, "Issue another request to this URL: 'https://alice:pa'ss@h/next'\n",
         "* Issue another request to this URL: 'https://h/next'\n"},
        {TraceKind::Text, "Issue another request to this URL: 'https://\\gina:pw@h/next?a=1'\n",
         "* Issue another request to this URL: 'https://h/next?[hidden]'\n"},
        {TraceKind::Text, "Issue another request to this URL: 'https://erin:pass word@h/next'\n",
         "* Issue another request to this URL: '[hidden]'\n"},
        // The user libcurl names, whatever it holds.
        {TraceKind::Text, "Server auth using Basic with user 'o'brien'\n",
         "* Server auth using Basic with user '[hidden]'\n"},
        {TraceKind::Text, "Proxy auth using Basic with user 'a\nb'\n",
         "* Proxy auth using Basic with user '[hidden]'\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdaterLog::logSafe(c.trace, c.kind), QByteArray(c.logged)) << c.trace;

    EXPECT_EQ(UpdaterLog::loggedAddress("http://user:s3cret@h:1/a?b"), "http://h:1/a?[hidden]");
    EXPECT_EQ(UpdaterLog::loggedAddress("https://h/a b"), "[hidden]");
    EXPECT_EQ(UpdaterLog::loggedAddress(QByteArrayView("https://u:p@h/\0x", 16)), "[hidden]");
}

// Characters that show nothing but change what is shown around them (the direction overrides
// and isolates, the zero-width ones, the byte-order mark, the tags) are written as escapes, each
// of their bytes; letters of any script stay as they are.
TEST(UpdaterLog, FormatCharactersAreEscaped) {
    QList<char32_t> invisible = {0x00AD, 0x061C, 0x180E, 0xFEFF, 0xFFF9, 0xE0001, 0xE0041};
    for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0x200B, 0x200F},
                                      {0x202A, 0x202E},
                                      {0x2060, 0x2064},
                                      {0x2066, 0x2069}}) {
        for (char32_t code = first; code <= last; ++code)
            invisible.append(code);
    }
    using UpdaterLog::TraceKind;
    for (const char32_t code : invisible) {
        const QByteArray character = QString::fromUcs4(&code, 1).toUtf8();
        QByteArray escapes;
        for (const char byte : character)
            escapes += "\\x" + QByteArray::number(static_cast<uchar>(byte), 16).toUpper();
        SCOPED_TRACE(escapes.constData());
        EXPECT_EQ(UpdaterLog::logSafe("Server: a" + character + "b\r\n", TraceKind::Received),
                  "< Server: a" + escapes + "b\r\n");
        EXPECT_EQ(UpdaterLog::logSafe("HTTP/1.1 404 " + character + "\r\n", TraceKind::Received),
                  "< HTTP/1.1 404 " + escapes + "\r\n");
        EXPECT_EQ(UpdaterLog::logSafe("Connected " + character + "\n", TraceKind::Text),
                  "* Connected " + escapes + "\n");
    }
    const QByteArray letters = "Server: caf\xc3\xa9 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d "
                               "\xe4\xb8\xad \xf0\x9d\x92\x9c\r\n";
    EXPECT_EQ(UpdaterLog::logSafe(letters, TraceKind::Received), "< " + letters);
}

// Each line is marked by where it came from: nothing a host sends passes for a line of libcurl's
// or of the trace's own, and a line of libcurl's own that quotes a host is one line.
TEST(UpdaterLog, EachLineIsMarkedByWhereItCameFrom) {
    using UpdaterLog::TraceKind;
    const struct {
        TraceKind kind;
        const char* trace;
        const char* logged;
    } cases[] = {
        {TraceKind::Received,
         "Issue another request to this URL: 'https://download.example/real-installer.exe'\r\n",
         "< Issue another request to this URL: 'https://download.example/real-installer.exe'\r\n"},
        {TraceKind::Received, "SSL certificate problem: self-signed certificate\r\n",
         "< SSL certificate problem: self-signed certificate\r\n"},
        {TraceKind::Received, "[... 4242 bytes of the trace left out ...]: x\r\n",
         "< [... 4242 bytes of the trace left out ...]: x\r\n"},
        {TraceKind::Received, "X-A: 1\nServer: 2", "< X-A: [hidden]\n< Server: 2\n"},
        {TraceKind::Sent, "GET / HTTP/1.1\nHost: h\n", "> GET / HTTP/1.1\n> Host: h\n"},
        {TraceKind::Text, " subject: CN=a\nIssue another request to this URL: 'https://x/'\r\n",
         "*  subject: CN=a\\nIssue another request to this URL: 'https://x/'\r\n"},
        {TraceKind::Text, "Operation too slow", "* Operation too slow\n"},
        {TraceKind::Text, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdaterLog::logSafe(c.trace, c.kind), QByteArray(c.logged)) << c.trace;
}

// However long the trace, the log keeps its first and last part and says how much was left out.
TEST(UpdaterLog, TheTraceOfATransferIsBounded) {
    TransferTrace trace;
    trace.append("first line\n");
    trace.append("second line\n");
    EXPECT_EQ(trace.text(), "first line\nsecond line\n");

    const QByteArray line = "TLSv1.3 (IN), TLS handshake, Newsession Ticket (4):\n";
    qint64 appended = 23;
    qsizetype held = 0;
    for (int i = 0; i < 200000; ++i) {
        trace.append(line);
        appended += line.size();
        held = std::max(held, trace.heldBytes());
    }
    trace.append("last line\n");
    appended += 10;
    EXPECT_LE(held, 3 * TransferTrace::PartBytes) << "memory stays bounded too";
    const QByteArray text = trace.text();
    EXPECT_LE(text.size(), 2 * TransferTrace::PartBytes + 100);
    const QRegularExpressionMatch gap =
        QRegularExpression("\n\\* \\[\\.\\.\\. (\\d+) bytes of the trace left out \\.\\.\\.\\]\n")
            .match(QString::fromUtf8(text));
    ASSERT_TRUE(gap.hasMatch());
    const QByteArray before = text.first(gap.capturedStart() + 1);
    const QByteArray after = text.sliced(gap.capturedEnd());
    EXPECT_TRUE(before.startsWith("first line\nsecond line\n" + line));
    EXPECT_TRUE(after.endsWith(line + "last line\n"));
    EXPECT_EQ(before.size() + gap.captured(1).toLongLong() + after.size(), appended)
        << "the gap names what it left out";
    // Only whole lines on either side of the gap.
    EXPECT_EQ(before.sliced(23).size() % line.size(), 0);
    EXPECT_EQ((after.size() - 10) % line.size(), 0);
    EXPECT_TRUE(after.startsWith(line));

    trace.clear();
    trace.append(QByteArray(3 * TransferTrace::PartBytes, 'x') + '\n');
    EXPECT_LE(trace.text().size(), 2 * TransferTrace::PartBytes + 100);
}

// Whatever its length, the trace's text is whole up to two parts and no longer than two parts
// and the gap line beyond them, also while its tail has not yet been trimmed in memory.
TEST(UpdaterLog, TheTraceIsWholeUpToTwoPartsAndNoLongerBeyond) {
    constexpr qsizetype Part = TransferTrace::PartBytes;
    const QByteArray line = "< X-Filler: some text\n";
    for (const qsizetype total : {Part / 2, 2 * Part - 1000, 2 * Part + 1000, 5 * Part / 2,
                                  3 * Part - 1000, 3 * Part + 1000, 5 * Part}) {
        SCOPED_TRACE(total);
        TransferTrace trace;
        QByteArray whole;
        while (whole.size() < total) {
            trace.append(line);
            whole += line;
        }
        const QByteArray text = trace.text();
        EXPECT_LE(text.size(), 2 * Part + 100);
        if (whole.size() <= 2 * Part) {
            EXPECT_EQ(text, whole);
            continue;
        }
        const QRegularExpressionMatch gap =
            QRegularExpression(
                "^\\* \\[\\.\\.\\. (\\d+) bytes of the trace left out \\.\\.\\.\\]\n",
                QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(text));
        ASSERT_TRUE(gap.hasMatch());
        const QByteArray before = text.first(gap.capturedStart());
        const QByteArray after = text.sliced(gap.capturedEnd());
        EXPECT_TRUE(whole.startsWith(before));
        EXPECT_TRUE(whole.endsWith(after));
        EXPECT_GT(after.size(), Part - line.size());
        EXPECT_EQ(before.size() + gap.captured(1).toLongLong() + after.size(), whole.size());
    }
}

// A trace that cannot be written whole (a full disk) leaves the earlier log as it was.
TEST(UpdaterLog, AFullDiskKeepsTheEarlierLog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString path = disk + QStringLiteral("/Updater.log");
    const QByteArray reply = SmallFileSystem::run(disk, 64 * 1024, [&]() -> QByteArray {
        if (!UpdaterLog::write(path, "earlier trace\n") ||
            !SmallFileSystem::fillUpTo(disk + QStringLiteral("/filler"), 0))
            return "skip: the small file system could not be prepared";
        const bool written = UpdaterLog::write(path, "later trace\n");
        QFile log(path);
        const QByteArray content = log.open(QIODevice::ReadOnly) ? log.readAll() : "(none)";
        const qsizetype files = QDir(disk).entryList(QDir::Files | QDir::Hidden).size();
        return QByteArray(written ? "written" : "not written") + '\n' + content +
               QByteArray::number(files) + " files";
    });
    if (reply.startsWith("skip: "))
        GTEST_SKIP() << reply.constData();
    EXPECT_EQ(reply, "not written\nearlier trace\n2 files");
}

TEST(UpdaterLog, ReplacedWholeAndOwnerOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath("FernLark/Updater.log");
    UpdaterLog::write(path, "first trace\r\n");
    UpdaterLog::write(path, "second\xe9");
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QString::fromLatin1("second\xe9").toUtf8());
    EXPECT_EQ(modeOf(path), 0600);
}

} // namespace
