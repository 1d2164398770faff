#include "decryptor.h"

namespace unrar {

// Until decryption is built, encrypted entries and headers report ERAR_BAD_DATA.
std::unique_ptr<EntryDecryptor> makeEntryDecryptor(const CryptParams&, std::string_view) { return nullptr; }
std::unique_ptr<HeaderDecryptor> makeHeaderDecryptor(std::string_view) { return nullptr; }

}  // namespace unrar
