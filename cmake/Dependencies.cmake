# Every library the system uses is found here, once.
find_package(PkgConfig REQUIRED)

find_package(Qt6 6.4 REQUIRED COMPONENTS
  Core Gui Widgets Network Sql Xml Multimedia Concurrent Core5Compat Svg Test)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC OFF)

find_package(Protobuf REQUIRED)
find_package(gRPC CONFIG REQUIRED)
include(StaticArchives)
# Under ThreadSanitizer they stay shared: its suppressions name gRPC's and Abseil's libraries,
# built without it, whose synchronisation it cannot see.
if(NOT CANTIVA_TSAN)
  cantiva_link_statically(gRPC absl protobuf c-ares FROM gRPC::grpc++ protobuf::libprotobuf)
endif()
find_package(OpenSSL REQUIRED)
find_package(gflags REQUIRED)
find_package(glog CONFIG QUIET)
if(NOT TARGET glog::glog)
  pkg_check_modules(GLOG REQUIRED IMPORTED_TARGET libglog)
  add_library(glog::glog ALIAS PkgConfig::GLOG)
endif()
find_package(QuaZip-Qt6 REQUIRED)
find_package(Qt6Keychain REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswresample libavutil)
pkg_check_modules(SOUNDTOUCH REQUIRED IMPORTED_TARGET soundtouch)
pkg_check_modules(QRCODEGEN REQUIRED IMPORTED_TARGET qrcodegencpp)

find_path(UTFCPP_INCLUDE_DIR utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
add_library(cantiva_utfcpp INTERFACE)
target_include_directories(cantiva_utfcpp INTERFACE ${UTFCPP_INCLUDE_DIR})

if(NOT CANTIVA_FUZZ)
  find_package(JUCE 7.0.5 CONFIG REQUIRED)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
  include(GoogleTest)
endif()
