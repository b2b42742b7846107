// tovik-embed as the build runs it: its exit status and message on bad input,
// and what it leaves in the output folder on good input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the command ended by a normal exit, so a run that did not finish is
// never equal to the 0 that marks success.
struct outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary so that blobs compare byte for byte. A file that cannot be opened yields an
// empty string, which makes the searches in the tests fail instead of throwing.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates missing parent folders, so a test can name a nested path directly, and replaces any
// earlier content. The temporary stream is closed at the end of the statement, before the
// generator runs.
void write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test its own scratch folder for site, outputs, cache and captured streams, so no test
// sees another's cached files.
class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("tovik-embed-test-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    outcome run(const std::string& args) {
        // The shell splits args into options, so callers must put their own paths in single
        // quotes. A path that itself contains a single quote would end the quoting early.
        const std::string command = std::string("'") + TOVIK_EMBED_EXE + "' " + args + " > '" +
                                    (dir_ / "stdout").string() + "' 2> '" + (dir_ / "stderr").string() + "'";
        // The call returns only after the command has ended, so both capture files are complete
        // when read. The raw value is a wait status, not an exit code: on Linux an exit code of 1
        // arrives as 256, hence the macros.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir_ / "stdout"), slurp(dir_ / "stderr")};
    }

    // The cache sits beside the output folder and survives between two runs in one test, which the
    // "from cache" counts below rely on.
    std::string standard_args(const fs::path& site) {
        return "--site '" + site.string() + "' --out '" + (dir_ / "out").string() + "' --symbol table --cache '" +
               (dir_ / "cache").string() + "' --quality 5";
    }

    fs::path dir_;
};

TEST_F(Generator, RefusesBadInputWithAMessage) {
    struct test_case {
        const char* name;
        // Builds the case's files inside the folder it is given, so it must be called before the
        // generator starts.
        std::function<std::string(const fs::path& dir)> prepare;  // returns the arguments
        const char* message;
    };
    const auto out = [](const fs::path& dir) { return " --out '" + (dir / "out").string() + "'"; };
    const test_case cases[] = {
        {"missing site folder",
         [&](const fs::path& dir) { return "--site '" + (dir / "nope").string() + "' --symbol t" + out(dir); },
         "site folder not found"},
        {"site is a file",
         [&](const fs::path& dir) {
             write(dir / "file", "x");
             return "--site '" + (dir / "file").string() + "' --symbol t" + out(dir);
         },
         "site folder not found"},
        {"empty site",
         [&](const fs::path& dir) {
             // A nested folder without files shows that folders alone do not count as content.
             fs::create_directories(dir / "empty" / "sub");
             return "--site '" + (dir / "empty").string() + "' --symbol t" + out(dir);
         },
         "holds no files"},
        {"symbolic link leaving the site",
         [&](const fs::path& dir) {
             // The target lies beside the site folder, still inside the case's own folder, so the
             // link resolves to a real file one level above the site.
             write(dir / "secret.txt", "private");
             write(dir / "site" / "index.html", "<p>start</p>");
             fs::create_symlink(dir / "secret.txt", dir / "site" / "leak.txt");
             return "--site '" + (dir / "site").string() + "' --symbol t" + out(dir);
         },
         "leaves the site folder"},
        {"symbolic link to a folder outside",
         [&](const fs::path& dir) {
             write(dir / "elsewhere" / "a.txt", "a");
             write(dir / "site2" / "index.html", "<p>start</p>");
             fs::create_directory_symlink(dir / "elsewhere", dir / "site2" / "more");
             return "--site '" + (dir / "site2").string() + "' --symbol t" + out(dir);
         },
         "leaves the site folder"},
        {"symbolic link loop",
         [&](const fs::path& dir) {
             write(dir / "site3" / "index.html", "<p>start</p>");
             // The link points at its own ancestor, so following it would give
             // /again/again/index.html without end. Its target never leaves the site, so the check
             // for outside targets alone would not stop it.
             fs::create_directory_symlink(dir / "site3", dir / "site3" / "again");
             return "--site '" + (dir / "site3").string() + "' --symbol t" + out(dir);
         },
         "symbolic link loop"},
        {"missing symbol",
         [&](const fs::path& dir) {
             write(dir / "s" / "index.html", "x");
             return "--site '" + (dir / "s").string() + "'" + out(dir);
         },
         "required"},
        {"symbol that is no identifier",
         [&](const fs::path& dir) {
             write(dir / "s" / "index.html", "x");
             return "--site '" + (dir / "s").string() + "' --symbol 9-lives" + out(dir);
         },
         "--symbol"},
        {"quality out of range",
         [&](const fs::path& dir) {
             write(dir / "s" / "index.html", "x");
             // Brotli qualities run from 0 to 11, so 12 is the first value above the range.
             return "--site '" + (dir / "s").string() + "' --symbol t --quality 12" + out(dir);
         },
         "--quality"},
        {"unknown option", [&](const fs::path& dir) { return std::string("--frobnicate 1"); }, "unknown option"},
    };
    for (const test_case& c : cases) {
        // The loop variable must stay a reference: subtracting the array start from its address
        // gives the case's index, so the third case works in folder "2".
        const fs::path dir = dir_ / std::to_string(&c - cases);
        fs::create_directories(dir);
        const outcome result = run(c.prepare(dir));
        EXPECT_NE(result.status, 0) << c.name;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        // Output files are named after the symbol, so a run with "--symbol t" would have written
        // t.cpp.
        EXPECT_FALSE(fs::exists(dir / "out" / "t.cpp")) << c.name;
    }
}

TEST_F(Generator, HelpExplainsTheOptions) {
    const outcome result = run("--help");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("--site DIR"), std::string::npos);
}

// Keyed by file name, so comparing two maps reveals an added or removed output as well as a
// changed time.
std::map<std::string, fs::file_time_type> output_times(const fs::path& out) {
    std::map<std::string, fs::file_time_type> times;
    for (const auto& entry : fs::directory_iterator(out)) times[entry.path().filename()] = entry.last_write_time();
    return times;
}

// Dates the outputs back, so that any rewrite shows as a newer time even on
// file systems with coarse timestamps.
void age_outputs(const fs::path& out) {
    for (const auto& entry : fs::directory_iterator(out)) {
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(24));
    }
}

TEST_F(Generator, UnchangedSiteLeavesEveryOutputUntouched) {
    const fs::path site = dir_ / "site";
    for (int i = 0; i < 12; ++i) write(site / ("page" + std::to_string(i) + ".html"), "<p>page " + std::to_string(i));
    // Brings the site to 13 files, 12 pages plus this one, and covers a path with a space.
    write(site / "notes" / "chapter one.txt", "1:\"$Sreact.fragment\"");

    const outcome first = run(standard_args(site));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("13 files (0 from cache)"), std::string::npos) << first.out;
    for (const char* name : {"table.S", "table.bin", "table.cpp", "table.layout"}) {
        EXPECT_TRUE(fs::exists(dir_ / "out" / name)) << name;
    }
    // GNU linkers may ask for an executable stack when an assembly object lacks this section.
    EXPECT_NE(slurp(dir_ / "out" / "table.S").find(".note.GNU-stack"), std::string::npos);
    EXPECT_NE(slurp(dir_ / "out" / "table.cpp").find("const embedded_file_table table{"), std::string::npos);

    // Ageing must come before the snapshot, or the comparison at the end would see the changed
    // times.
    age_outputs(dir_ / "out");
    const auto before = output_times(dir_ / "out");
    const outcome second = run(standard_args(site));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("13 files (13 from cache)"), std::string::npos) << second.out;
    EXPECT_EQ(output_times(dir_ / "out"), before);
}

TEST_F(Generator, ChangedContentKeepsTheKeyAndRewritesTheData) {
    const fs::path site = dir_ / "site";
    write(site / "index.html", "<p>start</p>");
    write(site / "dashboard.html", "<p>dashboard</p>");
    ASSERT_EQ(run(standard_args(site)).status, 0);
    // Layout and blob are kept from the first run because the second writes to the same folder.
    const std::string layout = slurp(dir_ / "out" / "table.layout");
    const std::string blob = slurp(dir_ / "out" / "table.bin");

    write(site / "dashboard.html", "<p>dashboard, second draft</p>");
    const outcome again = run(standard_args(site));
    ASSERT_EQ(again.status, 0) << again.err;
    // Only index.html is unchanged, so one of the two files comes from the cache.
    EXPECT_NE(again.out.find("2 files (1 from cache)"), std::string::npos) << again.out;
    EXPECT_EQ(slurp(dir_ / "out" / "table.layout"), layout);
    EXPECT_NE(slurp(dir_ / "out" / "table.bin"), blob);
}

TEST_F(Generator, FollowsSymbolicLinksThatStayInside) {
    const fs::path site = dir_ / "site";
    write(site / "index.html", "<p>start</p>");
    write(site / "assets" / "logo.svg", "<svg/>");
    fs::create_symlink(site / "index.html", site / "home.html");
    fs::create_directory_symlink(site / "assets", site / "static");
    const outcome result = run(standard_args(site));
    ASSERT_EQ(result.status, 0) << result.err;
    // Two real files and two reached through links: index.html, home.html, assets/logo.svg and
    // static/logo.svg.
    EXPECT_NE(result.out.find("4 files"), std::string::npos) << result.out;
    const std::string blob = slurp(dir_ / "out" / "table.bin");
    // Paths are stored uncompressed in the blob, so a plain search finds them, under the link's
    // name and not the target's.
    EXPECT_NE(blob.find("/home.html"), std::string::npos);
    EXPECT_NE(blob.find("/static/logo.svg"), std::string::npos);
}

}  // namespace
