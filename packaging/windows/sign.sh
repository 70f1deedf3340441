#!/usr/bin/env bash
# Signs one Windows executable in place with Authenticode (Debian's
# osslsigncode), for the installer's build (setup.cmake, and makensis for
# the uninstaller it writes):
#   TALLIVAR_SIGN_CERT=CERT.pfx TALLIVAR_SIGN_PASSWORD_FILE=FILE \
#   [TALLIVAR_SIGN_TIMESTAMP_URL=URL] sign.sh EXE
# The certificate and its key come from the PKCS#12 file, its password from
# FILE (never from the command line, where every user of the machine could
# read it); with a time-stamp address, the signature gets an RFC 3161 time
# stamp from there, so that it stays valid after the certificate expires.
set -euo pipefail
file=${1:?sign.sh: which file?}
cert=${TALLIVAR_SIGN_CERT:?sign.sh: TALLIVAR_SIGN_CERT names no certificate}
password=${TALLIVAR_SIGN_PASSWORD_FILE:?sign.sh: TALLIVAR_SIGN_PASSWORD_FILE names no password file}
args=(sign -pkcs12 "$cert" -readpass "$password" -h sha256 -n Tallivar)
[ -z "${TALLIVAR_SIGN_TIMESTAMP_URL:-}" ] || args+=(-ts "$TALLIVAR_SIGN_TIMESTAMP_URL")
signed=$file.signed
rm -f "$signed"
if ! osslsigncode "${args[@]}" -in "$file" -out "$signed" >"$file.sign.log" 2>&1; then
  cat "$file.sign.log" >&2
  rm -f "$signed" "$file.sign.log"
  echo "sign.sh: could not sign $file" >&2
  exit 1
fi
rm -f "$file.sign.log"
mv -f "$signed" "$file"
