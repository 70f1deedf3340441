#!/usr/bin/env bash
# Signing the Windows files with a certificate made here and thrown away:
# the installer and the zip made with a certificate (setup.cmake with the
# variables tools/package --windows --sign sets) carry programs, an
# uninstaller and an installer whose Authenticode signatures osslsigncode
# verifies against that certificate, and the programs are the build's,
# byte for byte, once the signature is taken off again; a changed byte
# breaks the signature; a wrong password or a missing one makes nothing;
# without a certificate nothing is signed. The uninstaller is checked as
# the installer writes it, under Wine in a prefix of the test's own.
#   sign_test.sh SOURCE-DIR VERSION TALLIVAR.EXE TALLIVAR-PRINT.EXE
set -euo pipefail
source_dir=$1
version=$2
exe=$3
print=$4
source "$source_dir/tools/lib/windows.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in makensis osslsigncode openssl wine python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tallivar-sign.XXXXXX")
server=
trap '[ -z "$server" ] || { timeout 20 wineserver -k >/dev/null 2>&1 || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$work"' EXIT

# A self-signed code-signing certificate and its key, in a PKCS#12 file
# behind a password kept in a file.
password='not a real secret'
printf '%s' "$password" >"$work/password"
printf 'wrong' >"$work/wrong"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Tallivar test signer" -addext extendedKeyUsage=codeSigning 2>"$work/openssl.log" ||
  fail "openssl made no certificate: $(cat "$work/openssl.log")"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.pfx" \
  -passout "file:$work/password" || fail "openssl made no PKCS#12 file"

# setup OUTDIR [VAR=VALUE...] : makes the installer and the zip into OUTDIR
# with the variables in the environment.
setup() {
  local out=$1
  shift
  env "$@" cmake -DMAKENSIS="$(command -v makensis)" -DSCRIPT="$source_dir/packaging/windows/tallivar.nsi" \
    -DVERSION="$version" -DVERSION4="$version.0.0" -DEXE="$exe" -DPRINT="$print" \
    -DHELP="$source_dir/resources/GOLF.HLP" -DLICENSE="$source_dir/LICENSE" \
    -DICON="$source_dir/resources/tallivar.ico" -DOUTDIR="$out" -P "$source_dir/packaging/windows/setup.cmake"
}
verify() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1; }
# same_program BARE ORIGINAL : whether a program with its signature taken
# off is the original. Signing pads the file with zeros to a multiple of 8
# bytes before the signature and sets the header's checksum, and taking the
# signature off keeps both: every other byte must be the original's.
same_program() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
bare, original = (open(name, "rb").read() for name in sys.argv[1:3])
def without_checksum(data):
    at = struct.unpack_from("<I", data, 0x3C)[0] + 4 + 20 + 64  # OptionalHeader.CheckSum
    return data[:at] + b"\0\0\0\0" + data[at + 4:]
padding = bare[len(original):]
sys.exit(0 if len(padding) < 8 and padding.count(0) == len(padding)
         and without_checksum(bare[:len(original)]) == without_checksum(original) else 1)
PY
}
# unzip ZIP DIR : the zip's files into DIR.
unzip_to() { python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$1" "$2"; }
signing=(TALLIVAR_SIGN_CERT="$work/cert.pfx" TALLIVAR_SIGN_PASSWORD_FILE="$work/password")
setup_exe=tallivar-$version-setup.exe
zip=tallivar-$version-win64.zip

echo "== without a certificate"
setup "$work/plain" >"$work/plain.log" 2>&1 || fail "no unsigned installer: $(cat "$work/plain.log")"
verify "$work/plain/$setup_exe" && fail "the installer made without a certificate is signed"
unzip_to "$work/plain/$zip" "$work/plain/unzipped"
cmp -s "$exe" "$work/plain/unzipped/tallivar-$version/tallivar.exe" || fail "the unsigned zip's tallivar.exe is not the build's"

echo "== signed"
setup "$work/signed" "${signing[@]}" >"$work/signed.log" 2>&1 || fail "no signed installer: $(cat "$work/signed.log")"
grep -qF "$password" "$work/signed.log" && fail "the password shows in the build's output"
verify "$work/signed/$setup_exe" || fail "the installer's signature does not verify: $(cat "$work/verify.log")"
unzip_to "$work/signed/$zip" "$work/signed/unzipped"
for name in tallivar.exe tallivar-print.exe; do
  file=$work/signed/unzipped/tallivar-$version/$name
  verify "$file" || fail "$name in the zip does not verify: $(cat "$work/verify.log")"
  osslsigncode remove-signature -in "$file" -out "$work/$name.bare" >/dev/null 2>&1 || fail "cannot take the signature off $name"
  original=$exe
  [ "$name" = tallivar.exe ] || original=$print
  same_program "$work/$name.bare" "$original" || fail "$name without its signature is not the build's $name"
done

# One changed byte in the middle of the signed installer.
cp "$work/signed/$setup_exe" "$work/tampered.exe"
size=$(stat -c %s "$work/tampered.exe")
python3 - "$work/tampered.exe" $((size / 2)) <<'EOF'
import sys
with open(sys.argv[1], "r+b") as f:
    f.seek(int(sys.argv[2]))
    byte = f.read(1)
    f.seek(int(sys.argv[2]))
    f.write(bytes([byte[0] ^ 0xFF]))
EOF
verify "$work/tampered.exe" && fail "a changed installer still verifies"

echo "== a wrong password, and none"
setup "$work/wrong" TALLIVAR_SIGN_CERT="$work/cert.pfx" TALLIVAR_SIGN_PASSWORD_FILE="$work/wrong" >"$work/wrong.log" 2>&1 &&
  fail "a wrong password made an installer"
[ ! -e "$work/wrong/$setup_exe" ] || fail "a wrong password left an installer"
setup "$work/none" TALLIVAR_SIGN_CERT="$work/cert.pfx" >"$work/none.log" 2>&1 && fail "no password made an installer"
grep -q 'TALLIVAR_SIGN_PASSWORD_FILE' "$work/none.log" || fail "no message about the missing password: $(cat "$work/none.log")"

echo "== the uninstaller the signed installer writes"
prefix=$work/prefix
mkdir "$prefix"
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
make_wine_prefix "$prefix"
wineserver -f -p </dev/null >/dev/null 2>&1 &
server=$!
wine "$work/signed/$setup_exe" /S '/D=C:\Tallivar' </dev/null >/dev/null 2>&1 || fail "the signed installer failed with status $?"
installed=$prefix/drive_c/Tallivar
for name in tallivar.exe tallivar-print.exe uninstall.exe; do
  [ -f "$installed/$name" ] || fail "the signed installer installed no $name"
  verify "$installed/$name" || fail "the installed $name does not verify: $(cat "$work/verify.log")"
done
echo "PASS: the programs, the uninstaller and the installer are signed and verify; nothing is signed without a certificate"
