# Writes a C++ source with the bytes of the committed picture and icon:
#   cmake -DPICTURE=picture.bmp -DICON=icon.ico -DOUTPUT=images.cpp -P embed.cmake
# Run by the build whenever either file changes (tools/make-pictures makes them).

function(bytes_of file out_var)
  file(READ "${file}" hex HEX)
  # Sixteen bytes (32 hex digits) a line keeps the generated file readable.
  string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${out_var} "${bytes}" PARENT_SCOPE)
endfunction()

bytes_of("${PICTURE}" picture)
bytes_of("${ICON}" icon)

file(WRITE "${OUTPUT}" "// Made by resources/embed.cmake from resources/picture.bmp and resources/icon.ico.
#include \"resources/templates.h\"

const unsigned char pictureBmp[] = {
    ${picture}
};
const std::size_t pictureBmpSize = sizeof(pictureBmp);

const unsigned char iconIco[] = {
    ${icon}
};
const std::size_t iconIcoSize = sizeof(iconIco);
")
