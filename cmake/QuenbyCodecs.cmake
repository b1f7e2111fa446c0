# The codec libraries the raster layer decodes with, as one target,
# quenby_codecs: natively Debian's installed libjpeg-turbo, libpng, giflib,
# libtiff and libwebp; in the Windows build the same versions cross-built from
# Debian's sources by cmake/codecs/build-codecs.sh (made once, kept in
# QUENBY_CODECS_DIR) and linked statically. quenby_zlib: zlib alone, for tests
# that make compressed fixtures.

if(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(QUENBY_CODEC_LIBS REQUIRED IMPORTED_TARGET libjpeg libpng libtiff-4 libwebp)
    find_package(GIF REQUIRED)
    add_library(quenby_codecs INTERFACE)
    target_link_libraries(quenby_codecs INTERFACE PkgConfig::QUENBY_CODEC_LIBS GIF::GIF)
    find_package(ZLIB REQUIRED)
    add_library(quenby_zlib INTERFACE)
    target_link_libraries(quenby_zlib INTERFACE ZLIB::ZLIB)
    return()
endif()

set(QUENBY_CODECS_DIR "${PROJECT_SOURCE_DIR}/build/codecs"
    CACHE PATH "Where the codec libraries of the Windows build are made and kept")
set(quenby_codecs_script "${PROJECT_SOURCE_DIR}/cmake/codecs/build-codecs.sh")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${quenby_codecs_script}")
execute_process(COMMAND "${quenby_codecs_script}" "${QUENBY_CODECS_DIR}" RESULT_VARIABLE quenby_codecs_result)
if(NOT quenby_codecs_result EQUAL 0)
    message(FATAL_ERROR "The codec libraries of the Windows build could not be made (${quenby_codecs_script})")
endif()
include("${QUENBY_CODECS_DIR}/codecs.cmake")
message(STATUS "Codec libraries: ${QUENBY_CODEC_VERSIONS}")

# quenby_import_codec(<name> <static library> <include folder>)
function(quenby_import_codec name library include)
    add_library(quenby_codec_${name} STATIC IMPORTED)
    set_target_properties(quenby_codec_${name} PROPERTIES IMPORTED_LOCATION "${library}"
                                                          INTERFACE_INCLUDE_DIRECTORIES "${include}")
endfunction()

quenby_import_codec(jpeg "${QUENBY_CODEC_JPEG_PREFIX}/lib/libjpeg.a" "${QUENBY_CODEC_JPEG_PREFIX}/include")
quenby_import_codec(png "${QUENBY_CODEC_PNG_PREFIX}/lib/libpng16.a" "${QUENBY_CODEC_PNG_PREFIX}/include")
quenby_import_codec(gif "${QUENBY_CODEC_GIF_PREFIX}/lib/libgif.a" "${QUENBY_CODEC_GIF_PREFIX}/include")
quenby_import_codec(tiff "${QUENBY_CODEC_TIFF_PREFIX}/lib/libtiff.a" "${QUENBY_CODEC_TIFF_PREFIX}/include")
quenby_import_codec(webp "${QUENBY_CODEC_WEBP_PREFIX}/lib/libwebp.a" "${QUENBY_CODEC_WEBP_PREFIX}/include")
# zlib's static library by its full name: the folder also holds an import
# library of zlib1.dll, which -lz would take.
quenby_import_codec(zlib "${QUENBY_CODEC_ZLIB_LIBRARY}" "/usr/i686-w64-mingw32/include")
# libtiff uses libjpeg, libwebp and zlib; libpng uses zlib.
set_target_properties(quenby_codec_tiff PROPERTIES INTERFACE_LINK_LIBRARIES
                                                   "quenby_codec_jpeg;quenby_codec_webp;quenby_codec_zlib")
set_target_properties(quenby_codec_png PROPERTIES INTERFACE_LINK_LIBRARIES quenby_codec_zlib)
add_library(quenby_zlib INTERFACE)
target_link_libraries(quenby_zlib INTERFACE quenby_codec_zlib)
add_library(quenby_codecs INTERFACE)
target_link_libraries(quenby_codecs INTERFACE quenby_codec_jpeg quenby_codec_png quenby_codec_gif quenby_codec_tiff
                                              quenby_codec_webp)
