#!/bin/sh
# Calls that print, anywhere in the libraries but the default sink itself (message.cpp).
found=$(grep -rnE --include='*.cpp' --include='*.c' --include='*.h' \
  '(\b(printf|puts|fputs|fprintf|perror|putchar|fwrite)[[:space:]]*\(|std::(cout|cerr|clog)\b)' "$1" |
  grep -v '/message/message\.cpp:')
if [ -n "$found" ]; then
  echo "library code prints instead of saying its lines through the message sink:"
  echo "$found"
  exit 1
fi
