# Helpers shared by the source checks (check-input-opens, check-writes,
# check-views): a C++ line without its comment, and the arguments of a call.

# The line without its // comment (a // inside a string literal stays).
function code(s,    i, c, out, quoted) {
  out = ""; quoted = 0
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "\\" && quoted) { out = out c substr(s, i + 1, 1); i++; continue }
    if (c == "\"") quoted = !quoted
    if (!quoted && c == "/" && substr(s, i + 1, 1) == "/") break
    out = out c
  }
  return out
}

# The arguments of the call whose "(" starts `s`, up to its matching ")";
# `argumentsClosed` says whether that ")" was found in `s`.
function arguments(s,    i, c, depth, quoted, out) {
  depth = 0; quoted = 0; out = ""; argumentsClosed = 0
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "\\" && quoted) { out = out c substr(s, i + 1, 1); i++; continue }
    if (c == "\"") quoted = !quoted
    if (!quoted && c == "(") { depth++; if (depth == 1) continue }
    if (!quoted && c == ")") { depth--; if (depth == 0) { argumentsClosed = 1; break } }
    if (depth >= 1) out = out c
  }
  return out
}

# The arguments of the call matched at RSTART in line `at` of `text` (the
# file's lines, `count` of them), read on over the following lines until its
# ")", so that an argument may stand on any later line.
function callArguments(text, at, count) { return argumentsFrom(text, at, count, RSTART) }

# The same for the first "(" from column `column` of line `at` on.
function argumentsFrom(text, at, count, column,    s, args, i) {
  s = substr(code(text[at]), column)
  sub(/^[^(]*/, "", s)
  for (i = at + 1; ; i++) {
    args = arguments(s)
    if (argumentsClosed || i > count) return args
    s = s " " code(text[i])
  }
}

# The `k`th of the arguments `args` (from 1), trimmed; "" when there are fewer.
function argumentAt(args, k,    i, c, depth, quoted, n, from) {
  depth = 0; quoted = 0; n = 1; from = 1
  for (i = 1; i <= length(args) + 1; i++) {
    c = i <= length(args) ? substr(args, i, 1) : ","
    if (c == "\\" && quoted) { i++; continue }
    if (c == "\"") quoted = !quoted
    if (quoted) continue
    if (c == "(" || c == "[" || c == "{") depth++
    if (c == ")" || c == "]" || c == "}") depth--
    if (c == "," && depth <= 0) {
      if (n == k) { c = substr(args, from, i - from); gsub(/^[ \t]+|[ \t]+$/, "", c); return c }
      n++; from = i + 1
    }
  }
  return ""
}

# `expr` without the conditions of its `?:` choices (`append ? O_APPEND : 0`
# keeps `O_APPEND : 0`), so that what is left is the values it may take.
function choices(expr) {
  gsub(/[^?:|()]*\?/, "", expr)
  return expr
}

# How many arguments `args` holds: its commas outside brackets and strings, plus one.
function argumentCount(args,    i, c, depth, quoted, n) {
  if (args ~ /^[ \t]*$/) return 0
  depth = 0; quoted = 0; n = 1
  for (i = 1; i <= length(args); i++) {
    c = substr(args, i, 1)
    if (c == "\\" && quoted) { i++; continue }
    if (c == "\"") quoted = !quoted
    if (quoted) continue
    if (c == "(" || c == "[" || c == "{" || c == "<") depth++
    if (c == ")" || c == "]" || c == "}" || c == ">") depth--
    if (c == "," && depth == 0) n++
  }
  return n
}

# `s` with each string literal's characters replaced by "_", so that a call
# written inside a string is not taken for one; the places stay the same.
function blankStrings(s,    i, c, out, quoted) {
  out = ""; quoted = 0
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "\\" && quoted) { out = out "__"; i++; continue }
    if (c == "\"") quoted = !quoted
    else if (quoted) c = "_"
    out = out c
  }
  return out
}
