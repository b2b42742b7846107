// The updater plugin against a local HTTPS server: checking, downloading
// with progress, signature refusal and installing into a versioned folder.
#include "https_server.hpp"
#include "plugins/updater/minisign.hpp"
#include "test_support.hpp"
#include "plugins/updater/plugin.hpp"
#include "plugins/updater/install.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

namespace tovik::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace upd = plugins::updater;

// Entries are written as positional initialisers, so the order of the members matters. When
// several kinds are set, the hard link wins, then the symbolic link, then the directory; otherwise
// the entry is a regular file.
struct tar_entry {
    std::string name;
    std::string content;            // regular files
    std::string link;               // symbolic link target when not empty
    std::string hardlink;           // hard link target when not empty
    mode_t mode = 0644;
    bool directory = false;
};

// Writes a .tar.gz with exactly these entries (libarchive keeps the names
// as given, "../" included, which is what the hostile cases need).
void write_tar_gz(const std::string& path, const std::vector<tar_entry>& entries) {
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        // tar stores a hard link as a regular entry that names another path. No size is set
        // because it carries no data of its own.
        if (!e.hardlink.empty()) {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.hardlink.c_str());
        } else if (!e.link.empty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.link.c_str());
        } else if (e.directory) {
            archive_entry_set_filetype(entry, AE_IFDIR);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            // The header precedes the data in the archive and states its length, so the size has
            // to be known before archive_write_header.
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        }
        archive_entry_set_perm(entry, e.directory ? 0755 : e.mode);
        archive_write_header(a, entry);
        if (!e.content.empty()) archive_write_data(a, e.content.data(), e.content.size());
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and flushes the gzip stream, so the file is complete
    // only after this call.
    archive_write_close(a);
    archive_write_free(a);
}

// Every path below the folder with its kind, link target or content: two
// listings are equal only when nothing on disk changed.
std::map<std::string, std::string> snapshot(const std::string& root_) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
        const auto rel = fs::relative(it->path(), root_).string();
        // is_directory() follows links, so the link test has to come first; a link to a folder
        // would otherwise count as a folder.
        if (it->is_symlink()) out[rel] = "link:" + fs::read_symlink(it->path()).string();
        else if (it->is_directory()) out[rel] = "dir";
        else out[rel] = "file:" + read_file(it->path().string());
    }
    return out;
}

// The keys, the certificate and the server are made once and shared by the suite, while each test
// gets its own installation, app and plugin. Pages set on the server stay there for later tests,
// so a test sets the ones it relies on.
class UpdaterTest : public ::testing::Test {
protected:
    // The order matters: the folder must exist before the certificate and keys are written into
    // it, and the server needs the certificate. The -W option creates keys without a password, so
    // signing never waits for input. Key "a" is the one the app is configured with; "b" is a valid
    // signer it does not know.
    static void SetUpTestSuite() {
        keys = std::make_unique<temp_dir>();
        const std::string d = keys->path();
        make_test_certificate(d);
        for (const char* k : {"a", "b"})
            run_or_fail("minisign -G -W -f -p '" + d + "/" + k + ".pub' -s '" + d + "/" + k + ".key' >/dev/null");
        server = std::make_unique<https_server>(d + "/cert.pem", d + "/key.pem");
    }
    // The server goes first because its certificate and key lie in the folder removed after it.
    static void TearDownTestSuite() {
        server.reset();
        keys.reset();
    }

    // Builds the layout the updater works on: one folder per version and a "current" link to the
    // active one. Tests with several cases call this again for each case, which also drops any
    // pending update along with the old plugin.
    void SetUp() override {
        // An existing installation of the running version.
        root_ = work_.path() + "/install";
        // On a repeated call the previous case's tree is still there, and creating the "current"
        // link would fail if one already existed.
        fs::remove_all(root_);
        fs::create_directories(root_ + "/versions/0.1.3");
        write_file(root_ + "/versions/0.1.3/tovik", "old program");
        // The target is relative to the installation folder, the same form the update is later
        // expected to leave behind.
        fs::create_directory_symlink("versions/0.1.3", root_ + "/current");
        // The configured key is the base64 form of the whole public key file, not just of its key
        // line.
        app_ = std::make_unique<fake_app>(work_.path() + "/config", context_with(server->url("/update.json"),
                                                                             base64(read_file(key_path("a.pub")))));
        plugin_ = make_updater(ca());
    }

    static std::string key_path(const std::string& name) { return keys->path() + "/" + name; }
    // The server's own certificate doubles as the authority the client trusts.
    static std::string ca() { return keys->path() + "/cert.pem"; }

    // The version matches the folder made in SetUp and is the one offers are compared with: 0.1.4
    // would be newer, 0.1.3 would not.
    static context::app_context context_with(std::string endpoint, std::string pubkey) {
        context::app_context ctx;
        ctx.package.version = "0.1.3";
        ctx.updater.endpoint = std::move(endpoint);
        ctx.updater.pubkey = std::move(pubkey);
        return ctx;
    }

    // Reads root_, so it may only be called after SetUp has set it. The platform is fixed so that
    // the manifests match on whatever machine runs the tests.
    std::unique_ptr<fw::plugin> make_updater(std::string ca_file) {
        upd::options o;
        o.layout = {root_, "tovik"};
        o.ca_file = std::move(ca_file);
        o.platform = "linux-x86_64";
        return upd::make_plugin(o);
    }

    // Builds a package of a program tree, signs it with `key` and serves it
    // with a manifest offering `version`.
    std::string publish(const std::vector<tar_entry>& tree, const std::string& version, const std::string& key = "a",
                        bool legacy = false, bool flip_byte_after_signing = false) {
        // The archive and its signature are left in the work folder, so a listing of that folder
        // has to be taken after publishing.
        const std::string pkg = work_.path() + "/pkg.tar.gz";
        write_tar_gz(pkg, tree);
        run_or_fail("minisign -S " + std::string(legacy ? "-l " : "") + "-s '" + key_path(key + ".key") + "' -m '" +
                    pkg + "' -x '" + pkg + ".minisig' >/dev/null");
        std::string bytes = read_file(pkg);
        // Only the bytes in memory change. The signature was made from the intact file, and the
        // length stays the same, so the size gives no hint of the damage.
        if (flip_byte_after_signing) bytes[bytes.size() / 2] ^= 0x01;
        server->set("/pkg.tar.gz", {200, bytes, "application/gzip"});
        // Like the public key, the signature travels as the base64 form of the complete signature
        // file.
        json manifest = {{"version", version},
                         {"notes", "Fixes"},
                         {"pub_date", "2026-12-01T10:00:00Z"},
                         {"platforms",
                          {{"linux-x86_64", {{"url", server->url("/pkg.tar.gz")},
                                             {"signature", base64(read_file(pkg + ".minisig"))}}}}}};
        server->set("/update.json", {200, manifest.dump()});
        // The caller gets exactly the bytes that are served, which lets it check the reported
        // sizes.
        return bytes;
    }

    // Random bytes hardly compress, so the package stays about as large as program_size, and the
    // fixed seed gives the same program on every run. The tree also has a folder, a file and an
    // inner link, so that one installation covers each kind.
    static std::vector<tar_entry> good_tree(std::size_t program_size = 1000) {
        std::string program(program_size, '\0');
        std::mt19937 rng(42);
        for (auto& c : program) c = static_cast<char>(rng());
        return {{"tovik", program, "", "", 0755},
                {"share", "", "", "", 0755, true},
                {"share/readme.txt", "new version"},
                {"lib", "", "share", "", 0777}};
    }

    // Declared first so that it is destroyed last, after the plugin and the app that work inside
    // it.
    temp_dir work_;
    std::string root_;
    std::unique_ptr<fake_app> app_;
    std::unique_ptr<fw::plugin> plugin_;
    static inline std::unique_ptr<temp_dir> keys;
    static inline std::unique_ptr<https_server> server;
};

TEST_F(UpdaterTest, CheckAnswersNewerVersionsOnlyAndReportsServerFaults) {
    const std::string pkg_url = server->url("/pkg.tar.gz");
    // check only reads the manifest, so the signature here is a mere placeholder and the package
    // need not be served.
    auto manifest = [&](const std::string& version) {
        return json{{"version", version},
                    {"notes", "Release notes"},
                    {"pub_date", "2026-12-01T10:00:00Z"},
                    {"platforms", {{"linux-x86_64", {{"url", pkg_url}, {"signature", "c2ln"}}}}}}
            .dump();
    };
    struct test_case {
        std::string name;
        https_server::response response;
        std::string expected_version;  // empty: null answer (when no error)
        std::string expected_error;    // empty: success
    };
    // The running version is 0.1.3. A pre-release such as 0.1.4-beta.1 is therefore offered, while
    // 0.1.3-rc.1 ranks below its own release and gives a null answer. A manifest may also carry
    // url and signature at the top level instead of per platform.
    const std::vector<test_case> cases = {
        {"newer version", {200, manifest("0.2.0")}, "0.2.0", ""},
        {"newer pre-release", {200, manifest("0.1.4-beta.1")}, "0.1.4-beta.1", ""},
        {"same version", {200, manifest("0.1.3")}, "", ""},
        {"older version", {200, manifest("0.1.2")}, "", ""},
        {"pre-release of the running version", {200, manifest("0.1.3-rc.1")}, "", ""},
        {"top-level url and signature",
         {200, json{{"version", "0.2.0"}, {"url", pkg_url}, {"signature", "c2ln"}}.dump()}, "0.2.0", ""},
        {"malformed JSON", {200, "{\"version\": \"0.2.0\""}, "", "not valid JSON"},
        {"not an object", {200, "[1, 2]"}, "", "not valid JSON"},
        {"version not semver", {200, manifest("0.2")}, "", "not a semantic version"},
        {"not found", {404, "gone", "text/plain"}, "", "HTTP status 404"},
        {"server error", {503, "busy", "text/plain"}, "", "HTTP status 503"},
        {"no package for this platform",
         {200, json{{"version", "0.2.0"}, {"platforms", {{"windows-x86_64", {{"url", pkg_url}, {"signature", "x"}}}}}}
                   .dump()},
         "", "no package for linux-x86_64"},
        {"redirect to another https path", {302, "", "text/plain", server->url("/moved.json")}, "0.3.0", ""},
        {"redirect to plain http",
         {302, "", "text/plain", "http://127.0.0.1:" + std::to_string(server->port()) + "/moved.json"}, "",
         "Could not download"},
        {"package over plain http",
         {200, json{{"version", "0.2.0"}, {"url", "http://127.0.0.1/pkg.tar.gz"}, {"signature", "x"}}.dump()}, "",
         "must be an https address"},
    };
    // No other case offers 0.3.0, so seeing it proves that the redirect was followed.
    server->set("/moved.json", {200, manifest("0.3.0")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases go through one plugin and one address, so each answer must come from a new
        // request and not from an earlier result.
        server->set("/update.json", c.response);
        auto r = call(*app_, *plugin_, "check");
        ASSERT_TRUE(r.handled);
        if (!c.expected_error.empty()) {
            ASSERT_FALSE(r.ok) << r.value;
            EXPECT_NE(r.error().find(c.expected_error), std::string::npos) << r.error();
        } else if (c.expected_version.empty()) {
            ASSERT_TRUE(r.ok) << r.error();
            // Having nothing newer is a success with a null value, not an error.
            EXPECT_TRUE(r.value.is_null()) << r.value;
        } else {
            ASSERT_TRUE(r.ok) << r.error();
            EXPECT_EQ(r.value["version"], c.expected_version);
            EXPECT_EQ(r.value["currentVersion"], "0.1.3");
            EXPECT_TRUE(r.value["rid"].is_number());
            // A redirect case has an empty body of its own; its manifest came from the other page,
            // so there is nothing here to compare.
            if (c.response.status == 200) {
                EXPECT_EQ(r.value["rawJson"], json::parse(c.response.body));
            }
        }
    }
    server->set("/update.json", {200, manifest("0.2.0")});
    auto r = call(*app_, *plugin_, "check");
    ASSERT_TRUE(r.ok);
    // The answer renames two manifest fields: pub_date becomes date and notes becomes body.
    EXPECT_EQ(r.value["date"], "2026-12-01T10:00:00Z");
    EXPECT_EQ(r.value["body"], "Release notes");
}

TEST_F(UpdaterTest, CheckRefusesUnreachableUntrustedAndPlainHttpEndpoints) {
    struct test_case {
        std::string name;
        std::string endpoint;
        std::string ca_file;
        std::string expected_error;
    };
    const std::vector<test_case> cases = {
        {"connection refused", "https://127.0.0.1:" + std::to_string(closed_port()) + "/update.json", ca(),
         "Could not download"},
        // The system store does not know the test certificate.
        {"certificate not trusted", server->url("/update.json"), "", "Could not download"},
        {"plain http endpoint", "http://127.0.0.1:" + std::to_string(server->port()) + "/update.json", ca(),
         "must be an https address"},
        {"no endpoint", "", ca(), "No update endpoint"},
    };
    // The manifest is valid and newer, so a case can only fail because of its endpoint or
    // certificate.
    server->set("/update.json", {200, json{{"version", "0.2.0"}, {"url", server->url("/p")}, {"signature", "x"}}.dump()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The endpoint belongs to the app and the certificate file to the plugin, so each case
        // needs its own pair of both. An empty public key does no harm, since checking does not
        // use it.
        fake_app other(work_.path() + "/config", context_with(c.endpoint, ""));
        auto p = make_updater(c.ca_file);
        auto r = call(other, *p, "check");
        ASSERT_FALSE(r.ok) << r.value;
        EXPECT_NE(r.error().find(c.expected_error), std::string::npos) << r.error();
    }
}

// Follows the full path for both accepted forms of the channel and both kinds of signature:
// publish, check, download, then inspect the events and the files on disk.
TEST_F(UpdaterTest, DownloadAndInstallReportsProgressAndSwitchesToTheNewVersion) {
    struct test_case {
        std::string name;
        json channel;
        std::uint32_t expected_id;
        bool legacy_signature;
    };
    const std::vector<test_case> cases = {
        {"channel as text, prehashed signature", "__CHANNEL__:7", 7, false},
        {"channel as a number, legacy signature", 9, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The new app also starts with an empty list of page callbacks, so events of the first
        // case cannot be counted in the second.
        SetUp();  // a fresh installation and app per case
        const std::string served = publish(good_tree(300000), "0.2.0", "a", c.legacy_signature);

        // The download works on the offer this plugin remembers from its last check, so the two
        // calls must go to the same plugin in this order.
        auto offer = call(*app_, *plugin_, "check");
        ASSERT_TRUE(offer.ok) << offer.error();
        auto r = call(*app_, *plugin_, "download_and_install", {{"onEvent", c.channel}, {"rid", offer.value["rid"]}});
        ASSERT_TRUE(r.ok) << r.error();

        auto events = app_->page_callbacks();
        // The minimum is Started, one Progress and Finished.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front().payload,
                  (json{{"event", "Started"}, {"data", {{"contentLength", served.size()}}}}));
        EXPECT_EQ(events.back().payload, (json{{"event", "Finished"}}));
        std::uint64_t total = 0;
        // Visits everything between the first and the last event: with five events, indexes 1 to
        // 3. Each chunkLength is the size of one chunk and not a running total, so the sum must
        // equal the package size.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i].payload["event"], "Progress");
            total += events[i].payload["data"]["chunkLength"].get<std::uint64_t>();
        }
        EXPECT_EQ(total, served.size());
        EXPECT_GT(events.size(), 3u) << "a 300 kB download arrives in several chunks";
        for (const auto& e : events) {
            EXPECT_EQ(e.id, c.expected_id);
            EXPECT_EQ(e.window, "main");
        }

        // Switching versions means pointing this link at another folder, so the files of the old
        // version are not touched.
        EXPECT_EQ(fs::read_symlink(root_ + "/current"), "versions/0.2.0");
        EXPECT_EQ(read_file(root_ + "/current/share/readme.txt"), "new version");
        // The link inside the package is kept as a link and not replaced by a copy of its target.
        EXPECT_EQ(fs::read_symlink(root_ + "/versions/0.2.0/lib"), "share");
        EXPECT_TRUE((fs::status(root_ + "/current/tovik").permissions() & fs::perms::owner_exec) != fs::perms::none);
        EXPECT_EQ(read_file(root_ + "/versions/0.1.3/tovik"), "old program") << "the old version stays";
        // This is the path a restart uses. It goes through "current" and so starts the new
        // version.
        EXPECT_EQ(upd::installed_program(), root_ + "/current/tovik");
        // Only the two version folders: no staging leftovers.
        std::size_t folders = 0;
        for (auto& e : fs::directory_iterator(root_ + "/versions")) folders += e.is_directory() ? 1 : 0;
        EXPECT_EQ(folders, 2u);
        // The offer is used up.
        auto again = call(*app_, *plugin_, "download_and_install", {{"onEvent", c.channel}});
        EXPECT_FALSE(again.ok);
    }
}

TEST_F(UpdaterTest, RefusedPackagesLeaveTheInstallationUntouched) {
    struct test_case {
        std::string name;
        std::vector<tar_entry> tree;
        std::string signer;
        bool flip_byte;
        // "-" stands for an empty key, because an empty string here already means that the default
        // is kept. Other text is used as the key itself.
        std::string pubkey;  // empty: key a
        std::string expected_error;
    };
    // The last four packages are correctly signed with the configured key, so they pass
    // verification and have to be refused for their contents. The first four have a harmless tree
    // and fail on the signature or the key.
    const std::vector<test_case> cases = {
        {"one flipped byte", good_tree(), "a", true, "", "does not match"},
        {"signed by another key", good_tree(), "b", false, "", "different key"},
        {"no key configured", good_tree(), "a", false, "-", "cannot be verified"},
        {"malformed key", good_tree(), "a", false, "bm90IGEga2V5", "not a minisign public key"},
        {"entry climbing out of the folder", {{"tovik", "x", "", "", 0755}, {"../evil", "evil"}}, "a", false, "",
         "unsafe path"},
        {"absolute entry", {{"tovik", "x", "", "", 0755}, {"/tmp/tovik-evil", "evil"}}, "a", false, "",
         "unsafe path"},
        {"link leaving the folder", {{"tovik", "x", "", "", 0755}, {"escape", "", "../../..", "", 0777}}, "a",
         false, "", "link that leaves"},
        {"package without the program", {{"other", "x", "", "", 0755}}, "a", false, "",
         "does not contain the program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (!c.pubkey.empty())
            app_->mutable_context().updater.pubkey = c.pubkey == "-" ? "" : c.pubkey;
        publish(c.tree, "0.2.0", c.signer, false, c.flip_byte);
        // Taken after publish, which writes the package and its signature into the same folder.
        // From here on, a refused update must leave no file behind, not even a partial download or
        // a staging folder.
        const auto before = snapshot(work_.path());

        auto offer = call(*app_, *plugin_, "check");
        ASSERT_TRUE(offer.ok) << offer.error();
        EXPECT_EQ(offer.value["version"], "0.2.0") << "checking works without a usable key";
        // Without a rid the call uses the offer from the check just before.
        auto r = call(*app_, *plugin_, "download_and_install", {{"onEvent", 3}});
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.error().find(c.expected_error), std::string::npos) << r.error();
        EXPECT_EQ(snapshot(work_.path()), before);
        EXPECT_FALSE(fs::exists(work_.path() + "/install/evil"));
        EXPECT_FALSE(fs::exists("/tmp/tovik-evil"));
    }
}

// Each step has one thing wrong: first the missing offer, then the channel, then the offer id.
TEST_F(UpdaterTest, DownloadAndInstallNeedsAPendingUpdateAndAValidChannel) {
    auto r = call(*app_, *plugin_, "download_and_install", {{"onEvent", 1}});
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error().find("No update is pending"), std::string::npos) << r.error();

    // With a real offer pending, the refusals below can only be due to the channel.
    publish(good_tree(), "0.2.0");
    ASSERT_TRUE(call(*app_, *plugin_, "check").ok);
    // In order: a wrong prefix, no number, text after the number, a negative number and a value of
    // the wrong type.
    for (json bad : {json("channel:1"), json("__CHANNEL__:"), json("__CHANNEL__:1x"), json(-1), json::object()}) {
        SCOPED_TRACE(bad.dump());
        auto refused = call(*app_, *plugin_, "download_and_install", {{"onEvent", bad}});
        ASSERT_FALSE(refused.ok);
        EXPECT_NE(refused.error().find("onEvent"), std::string::npos);
    }
    // The channel is valid this time, but the id does not belong to the pending offer.
    auto stale = call(*app_, *plugin_, "download_and_install", {{"onEvent", 1}, {"rid", 12345}});
    EXPECT_FALSE(stale.ok);
    // Downloading and installing exist only as one combined command, so the separate names count
    // as unknown.
    EXPECT_FALSE(call(*app_, *plugin_, "download", {}).handled);
    EXPECT_FALSE(call(*app_, *plugin_, "install", {}).handled);
}

// Calls the extraction directly, without a server or signature, so each path rule is tested on its
// own.
TEST(UpdaterExtract, HostileArchiveEntriesAreRefused) {
    struct test_case {
        std::string name;
        std::vector<tar_entry> entries;
        bool ok;
    };
    // A link target is judged from the folder that holds the link. "b.txt" in a/c means a/b.txt
    // and stays inside, while "../../x" in a/l climbs to the root and then one step beyond. A hard
    // link is refused even when its target is inside.
    const std::vector<test_case> cases = {
        {"plain tree with an inner link", {{"a/b.txt", "b"}, {"a/c", "", "b.txt"}, {"d", "", "a/b.txt"}}, true},
        {"dot prefix", {{"./a.txt", "a"}}, true},
        {"parent entry", {{"../evil", "x"}}, false},
        {"parent in the middle", {{"a/../../evil", "x"}}, false},
        {"absolute path", {{"/tmp/evil", "x"}}, false},
        {"absolute link", {{"l", "", "/etc/passwd"}}, false},
        {"link climbing out", {{"a/l", "", "../../x"}}, false},
        {"link climbing out after going down", {{"l", "", "a/../../x"}}, false},
        {"hard link", {{"a.txt", "a"}, {"h", "", "", "a.txt"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        write_tar_gz(dir.path() + "/p.tar.gz", c.entries);
        // The target is a subfolder, so an entry named "../evil" that got through would land in
        // the temporary folder itself, where the last check looks for it.
        fs::create_directory(dir.path() + "/out");
        auto r = upd::extract_package(dir.path() + "/p.tar.gz", dir.path() + "/out");
        EXPECT_EQ(r.ok(), c.ok) << (r.ok() ? "" : r.error().message);
        EXPECT_FALSE(fs::exists(dir.path() + "/evil"));
    }
}

}  // namespace
}  // namespace tovik::test
