#include "plugins/updater/minisign.hpp"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace tovik::plugins::minisign {

namespace {

constexpr std::string_view k_untrusted_prefix = "untrusted comment:";
constexpr std::string_view k_trusted_prefix = "trusted comment: ";
// Algorithm tag (2) + key id (8) + key (32).
constexpr std::size_t k_key_line_bytes = 42;
// Algorithm tag (2) + key id (8) + signature (64).
constexpr std::size_t k_sig_line_bytes = 74;

fw::error bad(std::string message) { return fw::make_error("signature", std::move(message)); }

bool sodium_ready() {
    // sodium_init is idempotent and safe to call from several threads; it
    // answers -1 only when the library cannot run at all.
    return sodium_init() >= 0;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // A trailing newline leaves no empty last line behind; blank lines in
    // the middle would make the file malformed and stay.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

fw::result<std::string> base64_decode(std::string_view text) {
    if (!sodium_ready()) return bad("The signature library could not be initialised");
    text = trim(text);
    if (text.empty()) return bad("empty base64 text");
    std::string out(text.size(), '\0');
    std::size_t len = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return bad("invalid base64 text");
    out.resize(len);
    return out;
}

fw::result<public_key> parse_public_key(std::string_view base64_of_key_file) {
    auto file = base64_decode(base64_of_key_file);
    if (!file) return bad("The update public key is not valid base64");
    auto lines = lines_of(file.value());
    std::string_view key_line;
    if (lines.size() == 2 && starts_with(lines[0], k_untrusted_prefix)) key_line = lines[1];
    else if (lines.size() == 1) key_line = lines[0];
    else return bad("The update public key is not a minisign public key");

    auto raw = base64_decode(key_line);
    if (!raw || raw.value().size() != k_key_line_bytes)
        return bad("The update public key is not a minisign public key");
    const std::string& k = raw.value();
    if (k[0] != 'E' || k[1] != 'd') return bad("The update public key is not an Ed25519 minisign key");
    public_key key;
    std::memcpy(key.key_id.data(), k.data() + 2, 8);
    std::memcpy(key.key.data(), k.data() + 10, 32);
    return key;
}

fw::result<signature> parse_signature(std::string_view base64_of_sig_file) {
    auto file = base64_decode(base64_of_sig_file);
    if (!file) return bad("The update signature is not valid base64");
    auto lines = lines_of(file.value());
    if (lines.size() != 4 || !starts_with(lines[0], k_untrusted_prefix) || !starts_with(lines[2], k_trusted_prefix))
        return bad("The update signature is not a minisign signature");

    auto raw = base64_decode(lines[1]);
    if (!raw || raw.value().size() != k_sig_line_bytes) return bad("The update signature is not a minisign signature");
    const std::string& s = raw.value();
    signature sig;
    if (s[0] == 'E' && s[1] == 'd') sig.prehashed = false;
    else if (s[0] == 'E' && s[1] == 'D') sig.prehashed = true;
    else return bad("The update signature uses an unknown algorithm");
    std::memcpy(sig.key_id.data(), s.data() + 2, 8);
    std::memcpy(sig.signature.data(), s.data() + 10, 64);

    sig.trusted_comment = std::string(lines[2].substr(k_trusted_prefix.size()));
    auto global = base64_decode(lines[3]);
    if (!global || global.value().size() != 64) return bad("The update signature is not a minisign signature");
    std::memcpy(sig.global_signature.data(), global.value().data(), 64);
    return sig;
}

namespace {

// The part of the check that is the same for files and bytes: the message is
// either the data itself or its digest, as the signature's algorithm says.
fw::result<void> verify_message(const public_key& key, const signature& sig, const unsigned char* message,
                                std::size_t length) {
    if (sig.key_id != key.key_id)
        return bad("The update was signed with a different key (key id mismatch)");
    if (crypto_sign_verify_detached(sig.signature.data(), message, length, key.key.data()) != 0)
        return bad("The update signature does not match the downloaded package");
    // The global signature covers the file signature and the trusted
    // comment; without this check the comment could be swapped freely.
    std::string global_message(reinterpret_cast<const char*>(sig.signature.data()), sig.signature.size());
    global_message += sig.trusted_comment;
    if (crypto_sign_verify_detached(sig.global_signature.data(),
                                    reinterpret_cast<const unsigned char*>(global_message.data()),
                                    global_message.size(), key.key.data()) != 0)
        return bad("The trusted comment of the update signature has been altered");
    return {};
}

}  // namespace

fw::result<void> verify_bytes(const public_key& key, const signature& sig, std::string_view data) {
    if (!sodium_ready()) return bad("The signature library could not be initialised");
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (!sig.prehashed) return verify_message(key, sig, bytes, data.size());
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, bytes, data.size(), nullptr, 0);
    return verify_message(key, sig, digest, sizeof digest);
}

fw::result<void> verify_file(const public_key& key, const signature& sig, const std::string& path) {
    if (!sodium_ready()) return bad("The signature library could not be initialised");
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return bad("The downloaded package cannot be read");
    if (!sig.prehashed) {
        // The legacy algorithm signs the whole file, so it has to be in memory.
        std::string data;
        char buf[1 << 16];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) data.append(buf, n);
        if (std::ferror(f.get())) return bad("The downloaded package cannot be read");
        return verify_message(key, sig, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    unsigned char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) crypto_generichash_update(&state, buf, n);
    if (std::ferror(f.get())) return bad("The downloaded package cannot be read");
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, digest, sizeof digest);
    return verify_message(key, sig, digest, sizeof digest);
}

}  // namespace tovik::plugins::minisign
