// A password kept as a salted, stretched hash, never as itself:
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// A record of the password with a fresh random salt.
std::string MakePasswordRecord(std::string_view password);
// False for another password and for a record that is not one.
bool CheckPasswordRecord(std::string_view record, std::string_view password);

} // namespace kvx
