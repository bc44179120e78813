# Helpers shared by the source checks (check-input-opens, check-writes): a
# C++ line without its comment, and the arguments of a call.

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

# The arguments of the call whose "(" starts `s`, up to its matching ")".
function arguments(s,    i, c, depth, quoted, out) {
  depth = 0; quoted = 0; out = ""
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "\\" && quoted) { out = out c substr(s, i + 1, 1); i++; continue }
    if (c == "\"") quoted = !quoted
    if (!quoted && c == "(") { depth++; if (depth == 1) continue }
    if (!quoted && c == ")") { depth--; if (depth == 0) break }
    if (depth >= 1) out = out c
  }
  return out
}

# The arguments of the call matched at RSTART in `line`, read from `call`
# (the line and the next, so that a call may go on on the next line).
function callArguments(call,    tail) {
  tail = substr(call, RSTART)
  sub(/^[^(]*/, "", tail)
  return arguments(tail)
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
