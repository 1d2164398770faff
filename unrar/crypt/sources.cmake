target_sources(unrar_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/aes_cbc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cipher15.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cipher20.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crc_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decrypting_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/decryptors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kdf30.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kdf50.cpp
  ${CMAKE_CURRENT_LIST_DIR}/libcrypto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf16.cpp)
