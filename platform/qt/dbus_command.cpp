/*
 * Turns a command text such as "org.example.Iface.Do(1, 'a')" into an interface name, a method
 * name and a list of typed arguments, and checks D-Bus object paths. ParseDBusCommand trims the
 * text, splits the part before the first '(' at its last dot, checks each dotted element, then
 * walks the text between the parentheses with ParseArgument, which moves a shared position past
 * one argument per call. Every failure goes through Bad, so the message quotes the whole command
 * as given.
 */
#include "platform/qt/dbus_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace vtsk {
namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// An element must be non-empty, must not start with a digit and may hold only letters, digits and
// underscores: "1a" and "a-b" both fail.
bool ValidElement(std::string_view e) {
  return !e.empty() && !std::isdigit(static_cast<unsigned char>(e[0])) &&
         std::all_of(e.begin(), e.end(), IsNameChar);
}

Status Bad(std::string_view text, std::string what) {
  return Status::Error(ErrorCode::kOther,
                       "malformed D-Bus command \"" + std::string(text) + "\": " + what);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Parses one argument starting at `pos`; leaves `pos` after it.
bool ParseArgument(std::string_view s, std::size_t* pos, DBusArgument* out, std::string* error) {
  std::size_t i = *pos;
  char c = s[i];
  // The quote that opened the string is the only one that closes it, so the other kind may appear
  // inside unescaped; a backslash keeps the next character, and turns n and t into newline and
  // tab.
  if (c == '"' || c == '\'') {
    std::string value;
    for (++i; i < s.size() && s[i] != c; ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        char e = s[++i];
        value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        value += s[i];
      }
    }
    // Reaching the end of the argument text without the closing quote is an error.
    if (i >= s.size()) {
      *error = "unterminated string starting at column " + std::to_string(*pos + 1);
      return false;
    }
    *out = value;
    *pos = i + 1;
    return true;
  }
  // An unquoted token runs up to the next ',' or ')' and `pos` is left on that character, so the
  // caller checks the separator.
  std::size_t end = i;
  while (end < s.size() && s[end] != ',' && s[end] != ')') ++end;
  std::string token(Trim(s.substr(i, end - i)));
  *pos = end;
  std::string lower;
  for (char ch : token) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // true and false are matched in any case and before numbers are tried.
  if (lower == "true" || lower == "false") {
    *out = lower == "true";
    return true;
  }
  // Two commas with only blanks between them, as in "(1, ,2)", give an empty token here.
  if (token.empty()) {
    *error = "empty argument at column " + std::to_string(i + 1);
    return false;
  }
  const char* first = token.data();
  const char* last = first + token.size();
  // Any '.', 'e' or 'E' sends the token to strtod, so "1e5" is a double and a bare word such as
  // "hello" fails there and gets the generic message below.
  bool floating = token.find_first_of(".eE") != std::string::npos;
  if (!floating) {
    std::int64_t v;
    // from_chars must consume the whole token and rejects a leading '+' or a value outside int64,
    // both of which fall through to the error.
    auto [p, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && p == last) {
      // For example 3000000000 is above INT32_MAX (2147483647) and so is kept as int64.
      if (v >= INT32_MIN && v <= INT32_MAX) {
        *out = static_cast<std::int32_t>(v);
      } else {
        *out = v;
      }
      return true;
    }
  } else {
    char* stop = nullptr;
    // strtod must consume the whole token: "1.5x" stops early and is rejected.
    double d = std::strtod(token.c_str(), &stop);
    if (stop == token.c_str() + token.size()) {
      *out = d;
      return true;
    }
  }
  *error = "\"" + token + "\" is not a string, number or true/false (strings need quotes)";
  return false;
}

}  // namespace

// Unlike interface elements, path elements may begin with a digit.
bool ValidObjectPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return false;
  if (path == "/") return true;
  // A trailing slash would make an empty last element.
  if (path.back() == '/') return false;
  // `start` begins at 1 to skip the leading slash and moves past each slash found; an empty
  // element, as in "/a//b", fails.
  for (std::size_t start = 1; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view element = path.substr(start, end - start);
    if (element.empty() || !std::all_of(element.begin(), element.end(), IsNameChar)) return false;
    start = end + 1;
  }
  return true;
}

Status ParseDBusCommand(std::string_view text, DBusCommand* command) {
  std::string_view s = Trim(text);
  if (s.empty()) return Bad(text, "the command is empty");
  // With no '(' at all, `open` is npos and substr takes the whole text as the head.
  std::size_t open = s.find('(');
  std::string_view head = Trim(s.substr(0, open));
  // The method is whatever follows the last dot: "org.example.Do" gives interface "org.example"
  // and method "Do".
  std::size_t dot = head.rfind('.');
  if (dot == std::string_view::npos) return Bad(text, "expected interface.Method");
  std::string_view interface = head.substr(0, dot);
  std::string_view method = head.substr(dot + 1);
  if (!ValidElement(method)) return Bad(text, "\"" + std::string(method) + "\" is not a method name");
  if (interface.find('.') == std::string_view::npos) {
    return Bad(text, "the interface needs at least two elements, such as org.example");
  }
  // Each dot-separated element of the interface is checked, so "org..example" fails on its empty
  // element.
  for (std::size_t start = 0; start <= interface.size();) {
    std::size_t end = interface.find('.', start);
    if (end == std::string_view::npos) end = interface.size();
    if (!ValidElement(interface.substr(start, end - start))) {
      return Bad(text, "\"" + std::string(interface) + "\" is not an interface name");
    }
    start = end + 1;
  }
  DBusCommand out{std::string(interface), std::string(method), {}};
  if (open != std::string_view::npos) {
    // The trimmed text must end with ')': anything after it, as in "M(1) x", is rejected.
    if (s.back() != ')') return Bad(text, "missing closing parenthesis");
    // The length minus two drops both parentheses, so "M()" leaves an empty argument text and no
    // arguments.
    std::string_view args = s.substr(open + 1, s.size() - open - 2);
    std::size_t pos = 0;
    auto skip_blanks = [&] {
      while (pos < args.size() && std::isspace(static_cast<unsigned char>(args[pos]))) ++pos;
    };
    skip_blanks();
    while (pos < args.size()) {
      DBusArgument arg;
      std::string error;
      if (!ParseArgument(args, &pos, &arg, &error)) return Bad(text, error);
      out.arguments.push_back(std::move(arg));
      skip_blanks();
      if (pos < args.size()) {
        if (args[pos] != ',') {
          // `open` is the 0-based index of '(' in the trimmed text; +1 steps past it and +1 makes
          // the column 1-based: in "a.b.M('x' 'y')" the second quote is at column 5 + 2 + 4 = 11.
          return Bad(text, "expected ',' between arguments at column " +
                               std::to_string(open + 2 + pos));
        }
        ++pos;
        skip_blanks();
        // A trailing comma, as in "M(1,)", is reported rather than ignored.
        if (pos >= args.size()) return Bad(text, "an argument is missing after the last ','");
      }
    }
  }
  *command = std::move(out);
  return {};
}

}  // namespace vtsk
