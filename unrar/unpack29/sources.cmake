target_sources(unrar_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/filters29.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lzblock29.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ppmblock29.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ppmd29.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unpack29.cpp
)
