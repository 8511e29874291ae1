// What the transfers' day log may hold: never a password, in clear or
// protected form, nor the user part of an address.
#include "lib/stamps.h"
#include "web/protectstrings.h"
#include "web/transferlog.h"
#include "web/vekpost.h"
#include "webfixture.h"
#include "webservers.h"

using namespace vek;
using testsupport::readFile;
using testsupport::writeFile;
using webtest::TestServer;

TEST(TransferLog, AnAddressLosesItsUserPart)
{
    const struct {
        const char* address;
        const char* logged;
    } cases[] = {
        {"http://alice:s3cret@host/x", "http://***@host/x"},
        {"https://alice@host:8443/x?a=b", "https://***@host:8443/x?a=b"},
        {"http://a%40b:p@ss@host", "http://***@host"},
        {"alice:s3cret@host/x", "***@host/x"},
        {"http://host/path@part?mail=a@b#x@y", "http://host/path@part?mail=a@b#x@y"},
        {"http://host/", "http://host/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loggableaddress(QString::fromLatin1(c.address)), QString::fromLatin1(c.logged)) << c.address;
}

namespace {

class CredentialsTest : public webtest::WebFixture {
protected:
    void SetUp() override
    {
        server.routes().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("the document", "text/plain");
        });
        server.routes().Post("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        ASSERT_TRUE(server.start());
    }
    // The server's address for `path` with a user and password before the host.
    QString withCredentials(const QString& path) const
    {
        return server.url(path).replace(QStringLiteral("://"), QStringLiteral("://alice:s3cret@"));
    }
    TestServer server;
};

}  // namespace

TEST_F(CredentialsTest, AddressesWithAPasswordAreLoggedWithoutIt)
{
    const QString target = files() + QStringLiteral("Stock.exe");
    {
        TVekPost post;
        ASSERT_TRUE(post.GetFile(withCredentials("/doc"), target)) << post.ReportError().toStdString();
        EXPECT_FALSE(post.GetFile(withCredentials("/missing"), target));
        EXPECT_FALSE(post.OpenURL(withCredentials("/missing")));
        post.SetSite(withCredentials("/broken"));
        writeFile(files() + "report.txt", "report");
        EXPECT_FALSE(post.PostFile(files() + "report.txt"));
        const QString pending = post.pendinglog().join(u'\n');
        EXPECT_TRUE(pending.contains("Asking for: http://***@127.0.0.1:")) << pending.toStdString();
        EXPECT_TRUE(pending.contains("Site = http://***@127.0.0.1:")) << pending.toStdString();
    }
    const QString log = QString::fromUtf8(readFile(data() + "VekPost/" + todayday() + ".vekpost.log"));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_FALSE(log.contains("alice"));
}
