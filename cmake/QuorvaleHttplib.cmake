# cpp-httplib as Debian ships it: a compiled library built with TLS, zlib and brotli. Its
# pkg-config flags must reach every file that includes <httplib.h> (they change the classes'
# layout), so every such target links this one target.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(quorvale_httplib INTERFACE)
target_link_libraries(quorvale_httplib INTERFACE PkgConfig::CPP_HTTPLIB Threads::Threads)
