# The libraries of a WebAssembly build (emcmake, see scripts/web). They come from the prefix
# scripts/web_deps fills (ZEPHOLT_WEB_PREFIX): Bullet, SQLite, SDL2, SDL2_image, FreeType and
# SDL2_ttf built from the same sources as the native packages. The header-only libraries
# are the host's own; OpenGL ES 3 (WebGL 2) and OpenAL come with emscripten, and web
# requests go through the browser's fetch, so there is no libcurl or libepoxy.
#
# The modules name their libraries the way the native build finds them (PkgConfig::SDL2,
# SQLite::SQLite3 …); here the same names are made by hand, and pkg_check_modules only
# checks that the target it would make is there.
if(NOT ZEPHOLT_WEB_PREFIX)
  message(FATAL_ERROR "ZEPHOLT_WEB_PREFIX is not set: scripts/web builds the web version")
endif()
set(P ${ZEPHOLT_WEB_PREFIX})

# Header-only libraries of the host, each seen through a link of its own so the host's
# other headers never shadow emscripten's C library.
set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
foreach(dir glm nlohmann CLI AL)
  file(MAKE_DIRECTORY ${host_headers})
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(zepholt_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "INCLUDES;LIBS;OPTIONS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(L_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}")
  endif()
  if(L_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${L_LIBS}")
  endif()
  if(L_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
  endif()
endfunction()

# The standard <coroutine> names and floating-point to_chars/from_chars over the older
# C++ library's own (web/compat).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_compile_options(-include ${PROJECT_SOURCE_DIR}/web/compat/float_charconv.h)
# Its compiler names the experimental coroutine traits, which web/compat/coroutine stands on,
# as going away in a later version; this one is the version the build uses.
add_compile_options(-Wno-deprecated-experimental-coroutine)
zepholt_web_library(glm::glm INCLUDES ${host_headers})
zepholt_web_library(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
zepholt_web_library(CLI11::CLI11 INCLUDES ${host_headers})
zepholt_web_library(Threads::Threads)
zepholt_web_library(SQLite::SQLite3 INCLUDES ${P}/include LIBS ${P}/lib/libsqlite3.a)
zepholt_web_library(PkgConfig::SDL2 INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
zepholt_web_library(PkgConfig::SDL2_IMAGE INCLUDES ${P}/include/SDL2
                    LIBS ${P}/lib/libSDL2_image.a PkgConfig::SDL2)
zepholt_web_library(PkgConfig::SDL2_TTF INCLUDES ${P}/include/SDL2
                    LIBS ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a PkgConfig::SDL2)
# The host's OpenAL headers name the extensions (loopback, filters) the sound code asks
# for at run time; emscripten's OpenAL answers that it has none of them.
zepholt_web_library(PkgConfig::OPENAL INCLUDES ${host_headers} LIBS -lopenal)
zepholt_web_library(PkgConfig::EPOXY OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
set(BULLET_INCLUDE_DIRS ${P}/include/bullet)
set(BULLET_LIBRARIES ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a
                     ${P}/lib/libLinearMath.a)

macro(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "the web build has no library for PkgConfig::${prefix}")
  endif()
endmacro()

# The game catches exceptions (a scene that fails to load, a bad picture); emscripten's
# default would abort on the first throw instead.
add_compile_options(-fexceptions -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)
set(ZEPHOLT_WEB_OUT ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the page and its files go")
