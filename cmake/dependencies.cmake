# The libraries the game is built on, found the same way by the game build and the fuzz build.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)
find_package(CURL REQUIRED)
# libcurl is opened when the first request is made (engine/http_client.cpp), not linked: a start
# would otherwise load it and the thirty-odd libraries it needs. Its headers only.
add_library(kp_curl_headers INTERFACE)
target_include_directories(kp_curl_headers INTERFACE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
find_package(box2d REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(SDL2TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# sd-bus: desktop notifications and the network state over D-Bus.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
