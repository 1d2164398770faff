target_sources(unrar PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/unpack15.cpp
)
