// A server folder published on a web server: the index --make-index writes,
// the catalogue and installs read from it through nginx over HTTP and HTTPS
// and through a proxy, a download cut midway and resumed, files that do not
// match the index refused, a missing index named, and many installs at once.
#include "installer/commandline.h"
#include "installer/installrun.h"
#include "installer/makeindex.h"
#include "installer/recordfilesdir.h"
#include "installer/runrequest.h"
#include "installer/unattendedrun.h"
#include "installer/webcatalogue.h"
#include "lib/fileops.h"
#include "lib/folders.h"
#include "lib/serverindex.h"
#include "lib/signaturerecord.h"
#include "libguards.h"
#include "nginxserver.h"
#include "platform/faultinjection.h"
#include "platform/inifile.h"
#include "platform/winerror.h"
#include "signing.h"
#include "stateguards.h"
#include "testsupport.h"
#include "trust/verify.h"
#include "web/programdownload.h"
#include "web/protectstrings.h"
#include "web/serverindexfetch.h"
#include "web/websettings.h"
#include "webservers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Writes down what a run reports: its warnings and lines, and the most bytes
// any progress call reported.
class Reporter : public installer::RunReporter {
public:
    QStringList warnings;
    QStringList told;
    qint64 copiedAtMost = 0;
    qint64 copiedAtLeast = -1;

    void warn(const QString& message) override { warnings.append(message); }
    void tell(const QString& line) override { told.append(line); }
    void runfinished() override {}
    void starting(int, int, const QString&) override {}
    void copying(int, int, qint64 copied, qint64) override
    {
        copiedAtMost = std::max(copiedAtMost, copied);
        copiedAtLeast = copiedAtLeast < 0 ? copied : std::min(copiedAtLeast, copied);
    }
    void finished(int, int, const installer::InstallOutcome&) override {}
};

// A server folder and a local folder in a scratch folder that is also the
// data folder of the transfers (their settings file, their log).
class WebFolderTest : public ::testing::Test {
protected:
    WebFolderTest() : base_(dir.path()) {}

    QString server() const { return dir.server(); }
    QString local() const { return dir.local(); }
    void setting(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_EQ(platform::IniFile(vek::datafolder() + vek::kProxySettingsName).writeString(section, key, value), 0);
    }
    void trust(const webtest::Certificate& certificate)
    {
        setting(vek::kTlsSection, vek::kTlsCaFileKey, certificate.certFile);
    }
    // A program of `size` bytes in the server folder, and the folder's index.
    QByteArray publish(const QString& name, int size, quint32 seed = 1)
    {
        const QByteArray bytes = webtest::documentBytes(size, seed);
        writeFile(server() + name, bytes);
        const installer::IndexMade made = installer::makeserverindex(server());
        EXPECT_EQ(made.code, 0) << made.message.toStdString();
        return bytes;
    }
    int install(const QString& serverUrl, const QString& name, Reporter& reporter, const QStringList& more = {})
    {
        return installer::rununattended(
            installer::parseRunRequest(
                QStringList{"/opt/TessarineInstaller", "SERVER=" + serverUrl, "LOCAL=" + local(), "INSTALL=" + name}
                + more),
            reporter);
    }

    testsupport::InstallFolders dir;

private:
    testsupport::DataFolderBaseScope base_;
};

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

TEST_F(WebFolderTest, MakeIndexListsEveryProgramFileWithItsSizeTimeAndDigest)
{
    const QByteArray stock = webtest::documentBytes(300000);
    writeFile(server() + "Stock.exe", stock);
    writeFile(server() + "\u00e9t\u00e9 b.dll", "");
    writeFile(server() + ".hidden", "not a program");
    writeFile(server() + vek::kServerIndexName, "an old index that the new one replaces");
    writeFile(server() + vek::kServerIndexName + ".minisig", "its signature");
    ASSERT_TRUE(QDir().mkpath(server() + "sub"));

    const installer::IndexMade made = installer::makeserverindex(server());
    ASSERT_EQ(made.code, 0) << made.message.toStdString();
    EXPECT_EQ(made.message, installer::kIndexWritten.arg(server() + vek::kServerIndexName).arg(2));
    const vek::ServerIndexRead read = vek::parseserverindex(readFile(server() + vek::kServerIndexName));
    ASSERT_EQ(read.error, QString());
    ASSERT_EQ(read.entries.size(), 2);
    const QDateTime stockTime = QFileInfo(server() + "Stock.exe").lastModified();
    EXPECT_EQ(
        read.entries[0],
        (vek::ServerIndexEntry{"Stock.exe", 300000, stockTime.toSecsSinceEpoch(), vek::IndexDigest(sha256(stock))}));
    EXPECT_EQ(read.entries[1].name, "\u00e9t\u00e9 b.dll");
    EXPECT_EQ(read.entries[1].sha256.hex(), sha256({}));
    // Nothing but the index was written into the folder.
    EXPECT_EQ(testsupport::entries(server()),
              QStringList({".hidden", "Stock.exe", vek::kServerIndexName, vek::kServerIndexName + ".minisig",
                           "\u00e9t\u00e9 b.dll"}));
}

TEST_F(WebFolderTest, MakeIndexRefusesANameThatCannotStandInTheIndexAndKeepsTheOldIndex)
{
    writeFile(server() + "Stock.exe", "new");
    writeFile(server() + vek::kServerIndexName, "the old index");
    for (const QString name : {"tab\there.exe", "back\\slash.exe", "two..dots.exe", "bell\a.exe", "line\nfeed.exe",
                               "carriage\rreturn.exe"}) {
        writeFile(server() + name, "x");
        const installer::IndexMade made = installer::makeserverindex(server());
        EXPECT_EQ(made.code, platform::winerr::InvalidName) << name.toStdString();
        EXPECT_TRUE(made.message.contains(server() + name)) << made.message.toStdString();
        EXPECT_EQ(readFile(server() + vek::kServerIndexName), "the old index") << name.toStdString();
        ASSERT_TRUE(QFile::remove(server() + name));
    }
    // The option says the same, on the error output with status 1.
    writeFile(server() + "a..b.exe", "x");
    const auto refused = installer::answerCommandLineOptions({"TessarineInstaller", "--make-index", server()});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, installer::kMakeIndexFailedStatus);
    EXPECT_TRUE(refused->err.contains(server() + "a..b.exe")) << refused->err.toStdString();
    ASSERT_TRUE(QFile::remove(server() + "a..b.exe"));
    const auto written = installer::answerCommandLineOptions({"TessarineInstaller", "--make-index", server()});
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, 0) << written->err.toStdString();
    EXPECT_EQ(vek::parseserverindex(readFile(server() + vek::kServerIndexName)).entries.size(), 1);
    const auto noFolder = installer::answerCommandLineOptions({"TessarineInstaller", "--make-index"});
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->status, installer::kUsageErrorStatus);
}

// The same install through every road a transfer can take to nginx.
TEST_F(WebFolderTest, InstallsFromNginxOverHttpAndHttpsDirectAndThroughAProxy)
{
    const QByteArray stock = publish("Stock.exe", 3 * 1024 * 1024 + 17);
    const webtest::Certificate certificate = webtest::certificateFor("IP:127.0.0.1");
    ASSERT_TRUE(certificate.made);
    webtest::TinyProxy proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.start()) << proxy.output().toStdString();
    const struct {
        const char* what;
        bool https;
        bool viaProxy;
        const char* proxyPassword;
        bool installs;
    } cases[] = {
        {"http", false, false, "", true},
        {"https", true, false, "", true},
        {"http through the proxy", false, true, "s3cret", true},
        {"https through the proxy", true, true, "s3cret", true},
        {"a proxy that refuses the password", false, true, "wrong", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(local()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(local()));
        writeFile(local() + "Stock.exe", "old");
        QFile::remove(vek::datafolder() + vek::kProxySettingsName);  // the last case's settings
        if (c.https)
            trust(certificate);
        if (c.viaProxy) {
            setting(vek::kProxySection, vek::kProxyHostKey, "127.0.0.1");
            setting(vek::kProxySection, vek::kProxyPortKey, QString::number(proxy.port()));
            setting(vek::kProxySection, vek::kProxyUserKey, "alice");
            setting(vek::kProxySection, vek::kProxyPassKey, vek::protectstring(c.proxyPassword));
        }
        webtest::NginxServer nginx(server(), c.https ? &certificate : nullptr);
        ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
        Reporter reporter;
        const int status = install(nginx.url(), "stock.EXE", reporter);
        if (c.installs) {
            EXPECT_EQ(status, installer::kRunDoneStatus) << reporter.warnings.join('\n').toStdString();
            EXPECT_EQ(readFile(local() + "Stock.exe"), stock);
            EXPECT_EQ(readFile(local() + "Stock.exe.X01"), "old");
            EXPECT_EQ(testsupport::entries(local()), QStringList({"Stock.exe", "Stock.exe.X01"}));
            EXPECT_EQ(reporter.told, QStringList("Installed Stock.exe into " + local()));
            EXPECT_EQ(reporter.copiedAtMost, stock.size());
        } else {
            EXPECT_EQ(status, installer::kRunFailedStatus);
            EXPECT_EQ(testsupport::entries(local()), QStringList("Stock.exe"));
            EXPECT_EQ(readFile(local() + "Stock.exe"), "old");
        }
    }
}

TEST_F(WebFolderTest, AFileThatDoesNotMatchTheIndexIsRefusedAndNothingIsPlaced)
{
    const QByteArray stock = publish("Stock.exe", 100000);
    writeFile(local() + "Stock.exe", "old");
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    const struct {
        const char* what;
        QByteArray served;
    } cases[] = {
        {"the same length, other bytes", webtest::documentBytes(100000, 2)},
        {"shorter", stock.left(99999)},
        {"longer", stock + 'x'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(server() + "Stock.exe", c.served);  // changed after the index was made
        for (int attempt = 0; attempt < 2; ++attempt) {
            Reporter reporter;
            EXPECT_EQ(install(nginx.url(), "Stock.exe", reporter), installer::kRunFailedStatus);
            ASSERT_EQ(reporter.warnings.size(), 1);
            EXPECT_TRUE(reporter.warnings[0].startsWith("Install error code:23\nStock.exe: refused the server file "
                                                        + nginx.url("Stock.exe") + " (it "))
                << reporter.warnings[0].toStdString();
            // No work file kept: the next attempt asks for the whole file again.
            EXPECT_EQ(testsupport::entries(local()), QStringList("Stock.exe"));
            EXPECT_EQ(readFile(local() + "Stock.exe"), "old");
        }
    }
}

TEST_F(WebFolderTest, ADownloadTheLocalFolderCannotTakeLeavesNoPartBehind)
{
    publish("Stock.exe", 100000);
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    // Every write of the run in turn finds the disk full; whichever fails the
    // install leaves the old file and no part of the new one.
    int fullDisks = 0;
    for (int nth = 1; nth <= 8; ++nth) {
        SCOPED_TRACE(nth);
        QDir(local()).removeRecursively();
        QDir().mkpath(local());
        writeFile(local() + "Stock.exe", "old");
        testsupport::FaultScope faults;
        platform::injectFault(platform::FaultOp::Write, nth, ENOSPC);
        Reporter reporter;
        if (install(nginx.url(), "Stock.exe", reporter) == 0)
            continue;
        ASSERT_EQ(reporter.warnings.size(), 1);
        fullDisks += reporter.warnings[0].startsWith("Install error code:112\n") ? 1 : 0;
        // A part kept after a full disk would hold the space every other install needs.
        EXPECT_EQ(testsupport::entries(local()), QStringList("Stock.exe"));
        EXPECT_EQ(readFile(local() + "Stock.exe"), "old");
    }
    EXPECT_GT(fullDisks, 0);
}

TEST_F(WebFolderTest, AnIndexThatCannotBeHadIsNamedAndNothingIsInstalled)
{
    writeFile(server() + "Stock.exe", "new");
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    const QString index = nginx.url(vek::kServerIndexName);
    const struct {
        const char* what;
        QByteArray indexBytes;  // none: no index at all
        QString warning;
    } cases[] = {
        {"no index", {}, vek::kMissingServerIndex + index + " (HTTP/1.1 404 Not Found)" + vek::kMakeIndexHint},
        {"a name with a folder", "../Stock.exe\t3\t2024-01-01T00:00:00Z\t" + QByteArray(64, 'a') + '\n',
         vek::kServerIndexRefused + index + "\nline 1: the name cannot stand in an index: it holds \"..\""},
        {"a cut index", "Stock.exe\t3\t2024-01-01T00:00:00Z\t",
         vek::kServerIndexRefused + index + "\nline 1: the last line has no line feed: the index may be cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.indexBytes.isNull())
            writeFile(server() + vek::kServerIndexName, c.indexBytes);
        Reporter reporter;
        EXPECT_EQ(install(nginx.url(), "Stock.exe", reporter), installer::kRunFailedStatus);
        EXPECT_EQ(reporter.warnings, QStringList(c.warning));
        EXPECT_EQ(testsupport::entries(local()), QStringList());
    }
    // A server that is not there at all.
    Reporter reporter;
    const QString gone = QStringLiteral("http://127.0.0.1:%1/x/").arg(webtest::freeLoopbackPort());
    EXPECT_EQ(install(gone, "Stock.exe", reporter), installer::kRunFailedStatus);
    ASSERT_EQ(reporter.warnings.size(), 1);
    EXPECT_TRUE(reporter.warnings[0].startsWith(vek::kServerIndexNotFetched + gone + vek::kServerIndexName + '\n'))
        << reporter.warnings[0].toStdString();
    // A user and password in the address are never shown: the warning goes to
    // the screen or into the log of whatever runs the install.
    Reporter withPassword;
    const QString signedIn = QStringLiteral("http://admin:s3cret@127.0.0.1:%1/x/").arg(webtest::freeLoopbackPort());
    EXPECT_EQ(install(signedIn, "Stock.exe", withPassword), installer::kRunFailedStatus);
    ASSERT_EQ(withPassword.warnings.size(), 1);
    EXPECT_FALSE(withPassword.warnings[0].contains("s3cret")) << withPassword.warnings[0].toStdString();
    EXPECT_TRUE(withPassword.warnings[0].contains("http://***@127.0.0.1:")) << withPassword.warnings[0].toStdString();
}

// A server of the test's own: the index as written, and the program cut off
// after `cutAt` bytes on its first request; later requests are answered as
// `ranges` says (a range request honoured, or the whole file sent).
class CuttingServer {
public:
    CuttingServer(QByteArray index, QByteArray program, qsizetype cutAt, bool ranges)
        : server_([=, this](const std::string& request) {
              const QByteArray head = QByteArray::fromStdString(request);
              std::lock_guard lock(mutex_);
              if (head.startsWith("GET /x/" + vek::kServerIndexName.toUtf8() + ' '))
                  return reply("200 OK", index, {});
              programRequests_.append(head);
              if (programRequests_.size() == 1)
                  return reply("200 OK", program, {}).chopped(program.size() - cutAt);
              const qsizetype at = head.indexOf("\r\nRange: bytes=");
              if (!ranges || at < 0)
                  return reply("200 OK", program, {});
              const qsizetype from = head.mid(at + 15, head.indexOf('-', at) - at - 15).toLongLong();
              return reply("206 Partial Content", program.mid(from),
                           "Content-Range: bytes " + QByteArray::number(from) + '-'
                               + QByteArray::number(program.size() - 1) + '/' + QByteArray::number(program.size())
                               + "\r\n");
          })
    {
    }
    QString url() const { return server_.url("/x/"); }
    QList<QByteArray> programRequests()
    {
        std::lock_guard lock(mutex_);
        return programRequests_;
    }

private:
    static QByteArray reply(const QByteArray& status, const QByteArray& body, const QByteArray& headers)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers
            + "Connection: close\r\n\r\n" + body;
    }

    std::mutex mutex_;
    QList<QByteArray> programRequests_;
    webtest::RawReplyServer server_;
};

TEST_F(WebFolderTest, ADownloadCutMidwayIsTakenUpByTheNextAttempt)
{
    const QByteArray stock = publish("Stock.exe", 2000000);
    const QByteArray index = readFile(server() + vek::kServerIndexName);
    const qsizetype cutAt = 1234567;
    for (const bool ranges : {true, false}) {
        SCOPED_TRACE(ranges ? "the server takes range requests" : "the server sends the whole file");
        QDir(local()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(local()));
        CuttingServer cutting(index, stock, cutAt, ranges);

        Reporter cut;
        EXPECT_EQ(install(cutting.url(), "Stock.exe", cut), installer::kRunFailedStatus);
        ASSERT_EQ(cut.warnings.size(), 1);
        EXPECT_TRUE(cut.warnings[0].startsWith("Install error code:59\nStock.exe: could not read the server file"))
            << cut.warnings[0].toStdString();
        EXPECT_TRUE(cut.warnings[0].contains("1234567 of 2000000 bytes are kept")) << cut.warnings[0].toStdString();
        // Nothing stands under the program's name; the part is kept under our
        // hidden name for the next attempt.
        const QString kept = vek::resumableworkname(local() + "Stock.exe");
        EXPECT_EQ(testsupport::entries(local()), QStringList(QFileInfo(kept).fileName()));
        EXPECT_EQ(readFile(kept), stock.left(cutAt));

        Reporter resumed;
        EXPECT_EQ(install(cutting.url(), "Stock.exe", resumed), installer::kRunDoneStatus)
            << resumed.warnings.join('\n').toStdString();
        EXPECT_EQ(readFile(local() + "Stock.exe"), stock);
        EXPECT_EQ(testsupport::entries(local()), QStringList("Stock.exe"));
        const QList<QByteArray> requests = cutting.programRequests();
        ASSERT_EQ(requests.size(), 2);
        EXPECT_FALSE(requests[0].contains("Range:"));
        EXPECT_TRUE(requests[1].contains("\r\nRange: bytes=1234567-\r\n")) << requests[1].toStdString();
        // Progress counts the bytes the work file holds: from the kept part on
        // when the server sends only the rest, from the start when it sends all.
        if (ranges)
            EXPECT_EQ(resumed.copiedAtLeast, cutAt);
        else
            EXPECT_LT(resumed.copiedAtLeast, cutAt);
        EXPECT_EQ(resumed.copiedAtMost, stock.size());
    }
}

TEST_F(WebFolderTest, AKeptPartOfAnotherVersionIsDroppedAndTheFileDownloadedWhole)
{
    const QByteArray stock = publish("Stock.exe", 500000, 7);
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    // What a cut download of an older version left.
    writeFile(vek::resumableworkname(local() + "Stock.exe"), webtest::documentBytes(200000, 8));
    Reporter reporter;
    EXPECT_EQ(install(nginx.url(), "Stock.exe", reporter), installer::kRunDoneStatus)
        << reporter.warnings.join('\n').toStdString();
    EXPECT_EQ(readFile(local() + "Stock.exe"), stock);
    EXPECT_EQ(testsupport::entries(local()), QStringList("Stock.exe"));
    const QByteArray seen = nginx.accessLogHolding("GET /x/Stock.exe 206\nGET /x/Stock.exe 200\n");
    EXPECT_TRUE(seen.contains("GET /x/Stock.exe 206\nGET /x/Stock.exe 200\n")) << seen.toStdString();
}

TEST_F(WebFolderTest, AHiddenNameOfOursTakenByALinkIsNeitherFollowedNorResumed)
{
    publish("Stock.exe", 1000);
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    const QString elsewhere = dir.path() + "elsewhere";
    writeFile(elsewhere, "not ours to write");
    const QString work = vek::resumableworkname(local() + "Stock.exe");
    ASSERT_TRUE(QFile::link(elsewhere, work));
    Reporter reporter;
    EXPECT_EQ(install(nginx.url(), "Stock.exe", reporter), installer::kRunFailedStatus);
    ASSERT_EQ(reporter.warnings.size(), 1);
    EXPECT_TRUE(
        reporter.warnings[0].startsWith("Install error code:183\nStock.exe: could not make its work file " + work))
        << reporter.warnings[0].toStdString();
    EXPECT_EQ(readFile(elsewhere), "not ours to write");
    EXPECT_FALSE(QFile::exists(local() + "Stock.exe"));
}

TEST_F(WebFolderTest, RefreshAsksWithTheIndexValidatorsAndKeepsAnUnchangedIndex)
{
    publish("Stock.exe", 10);
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    vek::WebIndex index;
    ASSERT_EQ(vek::fetchserverindex(nginx.url(), index).message, QString());
    ASSERT_TRUE(index.fetched);
    EXPECT_FALSE(index.etag.isEmpty());
    EXPECT_FALSE(index.lastModified.isEmpty());
    // A mark that only a new download of the index would wipe out.
    index.entries.append({"Marked.exe", 1, 0, vek::IndexDigest(QByteArray(64, '0'))});
    ASSERT_EQ(vek::fetchserverindex(nginx.url(), index).message, QString());
    EXPECT_EQ(index.entries.size(), 2);
    const QByteArray seen = nginx.accessLogHolding("GET /x/TessarineIndex.txt 304\n");
    EXPECT_TRUE(seen.endsWith("GET /x/TessarineIndex.txt 200\nGET /x/TessarineIndex.txt 304\n")) << seen.toStdString();

    publish("Tool.dll", 20);
    ASSERT_EQ(vek::fetchserverindex(nginx.url(), index).message, QString());
    QStringList names;
    for (const vek::ServerIndexEntry& e : index.entries)
        names.append(e.name);
    EXPECT_EQ(names, QStringList({"Stock.exe", "Tool.dll"}));
}

TEST_F(WebFolderTest, TheCatalogueListsTheIndexAsAFolderListingWouldListTheFolder)
{
    for (const char* name : {"b.exe", "A.exe", "c.DLL", "d.ocx", "readme.txt", "e.exe.bak", "\xc3\xa9t\xc3\xa9.exe"})
        writeFile(server() + name, name);
    ASSERT_EQ(installer::makeserverindex(server()).code, 0);
    vek::WebIndex index;
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    ASSERT_EQ(vek::fetchserverindex(nginx.url(), index).message, QString());
    QStringList folderNames, folderDates;
    const vek::FolderFiles web = installer::findwebprograms(index.entries, "*.exe;*.ocx;*.dll");
    const QStringList& names = web.names;
    const QStringList& dates = web.dates;
    (void)vek::findfiles(server(), "*.exe;*.ocx;*.dll", &folderNames, nullptr, &folderDates);
    EXPECT_EQ(names, QStringList({"A.exe", "b.exe", "\u00e9t\u00e9.exe", "d.ocx", "c.DLL"}));
    // The same names and dates as the folder itself gives, whatever its order.
    ASSERT_EQ(folderNames.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(dates[i], folderDates[folderNames.indexOf(names[i])]) << names[i].toStdString();
}

TEST_F(WebFolderTest, TheRecordingRunRecordsAWebAddressAsWritten)
{
    const QString file = dir.path() + "filesdir.txt";
    writeFile(file, "/srv/old/\r\n");
    EXPECT_TRUE(installer::recordfilesdir("https://downloads.example.com/programs/", file));
    EXPECT_EQ(readFile(file), "https://downloads.example.com/programs/\r\n/srv/old/\r\n");
}

TEST_F(WebFolderTest, TwentyUnattendedInstallsAtOnceFromOneServerIntoTwentyFolders)
{
    const QByteArray stock = publish("Stock.exe", 4 * 1024 * 1024 + 3);
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    constexpr int kRuns = 20;
    std::vector<std::unique_ptr<QProcess>> runs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    for (int i = 0; i < kRuns; ++i) {
        const QString folder = dir.path() + QStringLiteral("local%1/").arg(i);
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(folder + "Stock.exe", "old");
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setProcessEnvironment(env);
        runs.back()->start(
            TESSARINE_PROGRAM,
            {"SERVER=" + nginx.url(), "LOCAL=" + folder, "INSTALL=Stock.exe", "LOCALFOLDER=" + dir.path()});
    }
    for (int i = 0; i < kRuns; ++i) {
        QProcess& run = *runs[static_cast<size_t>(i)];
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QString folder = dir.path() + QStringLiteral("local%1/").arg(i);
        EXPECT_EQ(readFile(folder + "Stock.exe"), stock) << i;
        EXPECT_EQ(readFile(folder + "Stock.exe.X01"), "old") << i;
        EXPECT_EQ(testsupport::entries(folder), QStringList({"Stock.exe", "Stock.exe.X01"})) << i;
    }
}

// Where the start ini file names keys, the index carries the signatures: it
// must be signed by one of them as the index, and then each program's SHA-256
// in it stands in for the program's own signature (the programs here have
// none). The record of installed signatures keeps the index's timestamp, so
// an index signed earlier cannot bring back an older program.
TEST_F(WebFolderTest, WithKeysNamedOnlyASignedIndexIsTrustedAndItsDigestsStandInForSignatures)
{
    const testsupport::SigningKey key, otherKey;
    ASSERT_TRUE(key.made() && otherKey.made()) << "minisign could not make a key";
    const QString profile = dir.path() + "profile/";
    ASSERT_TRUE(QDir().mkpath(profile));
    testsupport::namekeys(profile + vek::kStartIniName, {key.publicKeyLine()});
    const testsupport::EnvironmentScope allUsers("ALLUSERSPROFILE", profile.toUtf8());
    const QByteArray first = publish("Stock.exe", 5000, 1);
    const QString index = server() + vek::kServerIndexName;
    webtest::NginxServer nginx(server());
    ASSERT_TRUE(nginx.start()) << nginx.errorLog().toStdString();
    const QString refused = vek::kServerIndexRefused + nginx.url(vek::kServerIndexName) + '\n';
    const auto signAt = [&](qint64 timestamp, const QString& asName) {
        return key.sign(index, testsupport::SignForm::Prehashed, testsupport::trustedcomment(timestamp, asName));
    };

    const struct {
        const char* what;
        std::function<bool()> sign;
        const char* reason;
    } refusals[] = {
        {"no signature", [] { return true; }, "not signed: the server has no "},
        {"another key", [&] { return otherKey.sign(index); }, ""},
        {"signed as another file", [&] { return signAt(300, "Other.txt"); }, ""},
        {"the index changed after it was signed",
         [&] {
             const bool made = key.sign(index);
             writeFile(index, readFile(index).replace("5000", "5001"));
             return made;
         },
         ""},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        QFile::remove(trust::signaturefor(index));  // the last case's
        ASSERT_EQ(installer::makeserverindex(server()).code, 0);
        ASSERT_TRUE(c.sign());
        Reporter reporter;
        EXPECT_EQ(install(nginx.url(), "Stock.exe", reporter), installer::kRunFailedStatus);
        ASSERT_EQ(reporter.warnings.size(), 1);
        EXPECT_TRUE(reporter.warnings[0].startsWith(refused + c.reason)) << reporter.warnings[0].toStdString();
        EXPECT_EQ(testsupport::entries(local()), QStringList());
    }

    // Signed at 200: installed, and recorded with the index's timestamp.
    ASSERT_EQ(installer::makeserverindex(server()).code, 0);
    ASSERT_TRUE(signAt(200, vek::kServerIndexName));
    Reporter signedAt200;
    EXPECT_EQ(install(nginx.url(), "Stock.exe", signedAt200), installer::kRunDoneStatus)
        << signedAt200.warnings.join('\n').toStdString();
    EXPECT_EQ(readFile(local() + "Stock.exe"), first);
    vek::SignatureRecord record;
    ASSERT_EQ(record.read(local() + "Stock.exe"), 0);
    const std::optional<vek::SignedFile> installed = record.find(local() + "Stock.exe");
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->timestamp, 200);
    EXPECT_TRUE(installed->verified);

    // Another version from an index signed earlier: refused, unless asked for.
    const QByteArray older = publish("Stock.exe", 6000, 2);
    ASSERT_TRUE(signAt(100, vek::kServerIndexName));
    Reporter signedAt100;
    EXPECT_EQ(install(nginx.url(), "Stock.exe", signedAt100), installer::kRunFailedStatus);
    ASSERT_EQ(signedAt100.warnings.size(), 1);
    EXPECT_TRUE(signedAt100.warnings[0].startsWith("Install error code:2305\nStock.exe: refused the server file "))
        << signedAt100.warnings[0].toStdString();
    EXPECT_EQ(readFile(local() + "Stock.exe"), first);
    Reporter allowed;
    EXPECT_EQ(install(nginx.url(), "Stock.exe", allowed, {"ALLOWOLDER=1"}), installer::kRunDoneStatus)
        << allowed.warnings.join('\n').toStdString();
    EXPECT_EQ(readFile(local() + "Stock.exe"), older);
    EXPECT_EQ(readFile(local() + "Stock.exe.X01"), first);
}

}  // namespace
