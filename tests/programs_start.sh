#!/usr/bin/env bash
# Both programs start on a new program folder: a user is added from the command line, then
# each program runs its login window for a moment without failing; the copy command names a
# program folder it cannot use.
set -u
bin="$1"
status=0
for prog in kesta_barcode kesta_sms; do
  home=$(mktemp -d)
  if ! echo "pw-$prog" | "$bin/$prog" --home "$home" --add-user FIRST --type SADM >/dev/null; then
    echo "$prog: --add-user failed"; status=1; continue
  fi
  # Once there are users, typed users and the supervisor password are given the same way; a
  # name in use is refused.
  if ! echo "pw2-$prog" | "$bin/$prog" --home "$home" --add-user SECOND --type SUADM >/dev/null; then
    echo "$prog: --add-user of a second, typed user failed"; status=1
  fi
  if echo "pw3-$prog" | "$bin/$prog" --home "$home" --add-user second --type ADM >/dev/null 2>&1; then
    echo "$prog: --add-user took a name in use"; status=1
  fi
  if ! echo "sup-$prog" | "$bin/$prog" --home "$home" --supervisor-password >/dev/null; then
    echo "$prog: --supervisor-password failed"; status=1
  fi
  QT_QPA_PLATFORM=offscreen "$bin/$prog" --home "$home" >"$home/out.log" 2>&1 &
  pid=$!
  sleep 2
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"; wait "$pid" 2>/dev/null
    echo "$prog: started"
  else
    wait "$pid"; echo "$prog: ended early with status $?"; cat "$home/out.log"; status=1
  fi
  [ -f "$home/ZORIVA.db" ] || { echo "$prog: no database made"; status=1; }
  # An option the program does not know, or one that means nothing without another, is
  # refused with the usage (a request for help is answered with it too); the desk is not
  # started in its place.
  for args in "--type SADM" "--type SADM --supervisor-password" "--owner BOSS" "--bogus" "--add-user" "stray" "--help-all"; do
    out=$(QT_QPA_PLATFORM=offscreen timeout 5 "$bin/$prog" --home "$home" $args 2>&1 </dev/null)
    rc=$?
    if [ $rc -eq 0 ] || [ $rc -eq 124 ]; then
      echo "$prog $args: not refused (status $rc)"; status=1
    fi
    case "$out" in
      *"Usage: "*) ;;
      *) echo "$prog $args: refused without the usage: $out"; status=1 ;;
    esac
  done
  out=$(QT_QPA_PLATFORM=offscreen timeout 5 "$bin/$prog" --home "$home" --type SADM 2>&1 </dev/null)
  case "$out" in
    *"--type needs --add-user"*) ;;
    *) echo "$prog --type alone said: $out"; status=1 ;;
  esac
  # The copy command on a program folder that cannot be made says why.
  out=$("$bin/$prog" --home "$home/ZORIVA.db/folder" --copy-to-server 2>&1)
  case "$out" in
    *"copy failed: the program folder "*"cannot be made"*) ;;
    *) echo "$prog: copy command on a bad folder said: $out"; status=1 ;;
  esac
  rm -rf "$home"
done
exit $status
