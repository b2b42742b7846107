// Password hashing with Argon2id (libsodium, interactive limits).
#pragma once

#include <string>

namespace tovik::auth {

std::string hash_password(const std::string& password);
bool verify_password(const std::string& hash, const std::string& password);

} // namespace tovik::auth
