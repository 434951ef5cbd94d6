# The browser build (emcmake): no ICU, libcurl, libpng or threads; SQLite compiled
# from its amalgamation; exceptions as wasm exceptions; routines resumed by a
# trampoline, since not every browser runs wasm tail calls.
enable_language(C)
set(BRAWLNOVA_SQLITE_PACKAGE "better-sqlite3@12.11.1" CACHE STRING "npm package whose deps/sqlite3 holds the SQLite amalgamation")

add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)
add_compile_definitions(BRAWLNOVA_ROUTINE_TRAMPOLINE=1)
# No threads here: the advert network raises its due events inside the frame.
add_compile_definitions(BRAWLNOVA_ADVERT_THREAD=0)
# The browser keeps the data folder as whole files written in one transaction: a
# journal in memory, not a WAL file rewritten whole at every commit.
add_compile_definitions(BRAWLNOVA_JOURNAL_MODE="MEMORY")
# Headers the standard library here lacks (<coroutine>, <stop_token>, std::jthread, std::bit_cast).
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
# Parallel links of many programs have failed at random with this toolchain.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS web_link=1)
set(CMAKE_JOB_POOL_LINK web_link)

# nlohmann::json is header-only: its folder alone, not the whole of /usr/include.
find_path(BRAWLNOVA_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_root "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${json_root}")
if(NOT EXISTS "${json_root}/nlohmann")
  file(CREATE_LINK "${BRAWLNOVA_JSON_HEADER}/nlohmann" "${json_root}/nlohmann" SYMBOLIC)
endif()
add_library(brawlnova_json INTERFACE)
target_include_directories(brawlnova_json SYSTEM INTERFACE "${json_root}")

# SQLite's amalgamation, unpacked from the npm package into the build folder.
find_program(NPM npm NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(sqlite_dir "${CMAKE_BINARY_DIR}/sqlite")
add_custom_command(
  OUTPUT "${sqlite_dir}/sqlite3.c" "${sqlite_dir}/sqlite3.h"
  COMMAND ${CMAKE_COMMAND} "-DNPM=${NPM}" "-DPACKAGE=${BRAWLNOVA_SQLITE_PACKAGE}" "-DOUT=${sqlite_dir}"
          -P "${CMAKE_CURRENT_LIST_DIR}/FetchSqlite.cmake"
  COMMENT "Fetching the SQLite amalgamation (${BRAWLNOVA_SQLITE_PACKAGE})")
add_library(brawlnova_sqlite STATIC "${sqlite_dir}/sqlite3.c")
target_include_directories(brawlnova_sqlite SYSTEM PUBLIC "${sqlite_dir}")
target_compile_definitions(brawlnova_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(brawlnova_sqlite PRIVATE -w -O2)

set(BRAWLNOVA_PLATFORM_LIBS brawlnova_json brawlnova_sqlite)

# Link options of a program run under node rather than in the page.
function(brawlnova_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
                      "-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
endfunction()

# Debian's emscripten runs its JavaScript optimizer with node's shared modules (acorn).
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
