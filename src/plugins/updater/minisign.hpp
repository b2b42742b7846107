// Verification of minisign signatures (Ed25519), the format in which update
// packages are signed. Both of minisign's algorithms are understood: "Ed"
// signs the file itself, "ED" signs the file's BLAKE2b-512 digest so that
// large files can be hashed as a stream.
#pragma once

#include "framework/result.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovik::plugins::minisign {

struct public_key {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct signature {
    // true for "ED" (the signed message is the BLAKE2b-512 digest of the file).
    bool prehashed = false;
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// The configured key is the base64 text of a whole public-key file (an
// untrusted-comment line and the key line); a bare key line is accepted too.
fw::result<public_key> parse_public_key(std::string_view base64_of_key_file);

// The signature that accompanies an update is the base64 text of a whole
// .minisig file.
fw::result<signature> parse_signature(std::string_view base64_of_sig_file);

// Checks the signature of the file at `path` against the key: matching key
// id, the file signature, and the global signature over the file signature
// followed by the trusted comment (which is what makes that comment trusted).
fw::result<void> verify_file(const public_key& key, const signature& sig, const std::string& path);

// The same for bytes in memory.
fw::result<void> verify_bytes(const public_key& key, const signature& sig, std::string_view data);

// Strict standard base64 (with padding); nullopt-like error on anything else.
fw::result<std::string> base64_decode(std::string_view text);

}  // namespace tovik::plugins::minisign
