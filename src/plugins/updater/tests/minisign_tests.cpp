// Signature checks against keys and signatures made by Debian's minisign.
#include "plugins/updater/minisign.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace tovik::test {
namespace {

namespace ms = plugins::minisign;

// Everything is made once for the suite: two key pairs and, for one file,
// a prehashed ("ED") and a legacy ("Ed") signature by the first key.
class MinisignTest : public ::testing::Test {
protected:
    // Needs the minisign program. -W makes keys without a password, so nothing prompts during the
    // run; -l asks for the legacy algorithm.
    static void SetUpTestSuite() {
        dir = std::make_unique<temp_dir>();
        const std::string d = dir->path();
        for (const char* k : {"a", "b"})
            run_or_fail("minisign -G -W -f -p '" + d + "/" + k + ".pub' -s '" + d + "/" + k + ".key' >/dev/null");
        // The file has 100007 bytes, so the byte changed later at offset 5000 lies within the run
        // of x's.
        write_file(d + "/package.bin", std::string(100000, 'x') + "the end");
        run_or_fail("minisign -S -s '" + d + "/a.key' -m '" + d + "/package.bin' -x '" + d +
                    "/ED.minisig' -t 'timestamp:1 file:package.bin' >/dev/null");
        run_or_fail("minisign -S -l -s '" + d + "/a.key' -m '" + d + "/package.bin' -x '" + d +
                    "/Ed.minisig' -t 'timestamp:1 file:package.bin' >/dev/null");
    }
    static void TearDownTestSuite() { dir.reset(); }

    static std::string file(const std::string& name) { return read_file(dir->path() + "/" + name); }

    // The key line of a public-key file, decoded, changed by `edit`, and
    // wrapped back into a key file encoded like the configuration holds it.
    static std::string edited_key(const std::string& key_file, const std::function<void(std::string&)>& edit) {
        std::string text = file(key_file);
        auto nl = text.find('\n');
        std::string comment = text.substr(0, nl);
        // The trailing newline has to go, because the decoder accepts strict base64 only.
        std::string line = text.substr(nl + 1);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        auto raw = ms::base64_decode(line);
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(raw.ok());
        std::string bytes = raw.value();
        // The decoded line has 42 bytes: 2 for the algorithm, 8 for the key id and 32 for the key.
        // The edits below rely on these offsets.
        edit(bytes);
        return base64(comment + "\n" + base64(bytes) + "\n");
    }

    // Static because a new fixture object is made for each test, while the set-up runs once for
    // the suite.
    static inline std::unique_ptr<temp_dir> dir;
};

TEST_F(MinisignTest, SignaturesMadeByMinisignVerifyOrAreRefusedForTheRightReason) {
    const std::string key_a = base64(file("a.pub"));
    const std::string key_b = base64(file("b.pub"));
    // Key a's id with key b's Ed25519 key: the id check passes, the
    // signature check itself must fail.
    std::string b_key_bytes;
    // Called only to read the bytes; the rebuilt key is ignored. Skipping 10 bytes, algorithm and
    // id, leaves the 32-byte key.
    edited_key("b.pub", [&](std::string& b) { b_key_bytes = b.substr(10); });
    const std::string other_key_same_id = edited_key("a.pub", [&](std::string& b) { b.replace(10, 32, b_key_bytes); });
    // Byte 2 is the first of the key id, so the key itself stays correct and only the id check can
    // fail.
    const std::string wrong_key_id = edited_key("a.pub", [](std::string& b) { b[2] ^= 0x01; });

    auto tamper_comment = [](std::string sig) {
        // The line start matters: "untrusted comment: " contains the text too.
        auto at = sig.find("\ntrusted comment: ");
        // The searched text is 18 characters long with its newline, so the x lands at the start of
        // the comment: "timestamp:1" becomes "xtimestamp:1". The file signature still holds, and
        // only the global signature can catch the change.
        sig.insert(at + 18, "x");
        return sig;
    };
    auto swap_untrusted_comment = [](std::string sig) {
        // Replaces the first line only and keeps its newline, so both signatures and the trusted
        // comment stay as they were.
        return "untrusted comment: anything at all" + sig.substr(sig.find('\n'));
    };

    // expected_error is a part of verify_file's message, which shows that the refusal came from
    // the intended check and not from another one.
    struct test_case {
        std::string name;
        std::string key;        // configured form: base64 of the key file
        std::string signature;  // the .minisig text
        bool flip_byte;         // change one byte of the signed file
        std::string expected_error;  // empty: verifies
    };
    const std::vector<test_case> cases = {
        {"prehashed ED", key_a, file("ED.minisig"), false, ""},
        {"legacy Ed", key_a, file("Ed.minisig"), false, ""},
        {"untrusted comment is not covered", key_a, swap_untrusted_comment(file("ED.minisig")), false, ""},
        {"tampered file, ED", key_a, file("ED.minisig"), true, "does not match"},
        {"tampered file, Ed", key_a, file("Ed.minisig"), true, "does not match"},
        {"tampered trusted comment", key_a, tamper_comment(file("ED.minisig")), false, "trusted comment"},
        {"other key", key_b, file("ED.minisig"), false, "different key"},
        {"other key under the same id", other_key_same_id, file("ED.minisig"), false, "does not match"},
        {"wrong key id", wrong_key_id, file("Ed.minisig"), false, "different key"},
    };

    const std::string original = file("package.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data_path = dir->path() + "/data.bin";
        // Each case starts from a fresh copy, so a changed byte does not carry over into the next.
        std::string data = original;
        // Turns the 'x' (0x78) at this offset into 'X' (0x58) and leaves the length alone.
        if (c.flip_byte) data[5000] ^= 0x20;
        write_file(data_path, data);

        auto key = ms::parse_public_key(c.key);
        // Even the altered keys and signatures must parse; the refusals tested here belong to
        // verification.
        ASSERT_TRUE(key.ok()) << key.error().message;
        auto sig = ms::parse_signature(base64(c.signature));
        ASSERT_TRUE(sig.ok()) << sig.error().message;
        auto from_file = ms::verify_file(key.value(), sig.value(), data_path);
        // Both entry points must agree on each case, though the message is checked only for the
        // file variant.
        auto from_bytes = ms::verify_bytes(key.value(), sig.value(), data);
        if (c.expected_error.empty()) {
            EXPECT_TRUE(from_file.ok()) << from_file.error().message;
            EXPECT_TRUE(from_bytes.ok());
        } else {
            ASSERT_FALSE(from_file.ok());
            EXPECT_NE(from_file.error().message.find(c.expected_error), std::string::npos) << from_file.error().message;
            EXPECT_FALSE(from_bytes.ok());
        }
    }
}

// Guards the premise of the cases above: minisign signs prehashed by default and legacy with -l.
// If that changed, one of the two algorithms would go untested without any other sign. The trusted
// comment must also come back exactly, without its prefix or a line end.
TEST_F(MinisignTest, MinisignWritesTheAlgorithmTheTestsRelyOn) {
    auto ed = ms::parse_signature(base64(file("ED.minisig")));
    auto legacy = ms::parse_signature(base64(file("Ed.minisig")));
    ASSERT_TRUE(ed.ok() && legacy.ok());
    EXPECT_TRUE(ed.value().prehashed);
    EXPECT_FALSE(legacy.value().prehashed);
    EXPECT_EQ(ed.value().trusted_comment, "timestamp:1 file:package.bin");
}

TEST_F(MinisignTest, MalformedKeysAndSignaturesAreRefused) {
    const std::string key_file = file("a.pub");
    // Everything after the comment line, including the final newline.
    const std::string key_line = key_file.substr(key_file.find('\n') + 1);
    const std::string sig = file("ED.minisig");
    struct test_case {
        std::string name;
        std::string text;
        bool is_key;
    };
    // Each entry breaks one thing. The key line is cut to 40 characters, a multiple of four, so it
    // still decodes, but to 30 bytes instead of 42. The global signature is dropped by searching
    // for the newline before the last line, starting ahead of the final one. Writing "RX" over the
    // first two base64 characters turns the algorithm "ED" into "Et" and keeps the length.
    const std::vector<test_case> cases = {
        {"key: not base64", "not base64 at all!", true},
        {"key: empty", "", true},
        {"key: base64 of garbage", base64("hello"), true},
        {"key: key line cut short", base64("untrusted comment: x\n" + key_line.substr(0, 40) + "\n"), true},
        {"key: three lines", base64(key_file + "extra\n"), true},
        {"key: a signature instead of a key", base64(sig), true},
        {"signature: not base64", "%%%%", false},
        {"signature: missing global signature", base64(sig.substr(0, sig.rfind('\n', sig.size() - 2))), false},
        {"signature: key instead of signature", base64(key_file), false},
        {"signature: unknown algorithm",
         base64(sig.substr(0, sig.find('\n') + 1) + "RX" + sig.substr(sig.find('\n') + 3)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.is_key) EXPECT_FALSE(ms::parse_public_key(c.text).ok());
        else EXPECT_FALSE(ms::parse_signature(c.text).ok());
    }
    // The configured form is 152 base64 characters and parses.
    EXPECT_EQ(base64(key_file).size(), 152u);
    // The unaltered key must parse, otherwise the refusals above would prove nothing about the
    // changes made.
    EXPECT_TRUE(ms::parse_public_key(base64(key_file)).ok());
}

}  // namespace
}  // namespace tovik::test
