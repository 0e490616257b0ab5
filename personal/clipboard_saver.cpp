#include "personal/clipboard_saver.h"

#include <vector>

#include "store/text_fit.h"

namespace vtsk {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameUser(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

std::string LettersKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    const char u = Upper(c);
    if (u >= 'A' && u <= 'Z') {
      key += u;
      if (key.size() == static_cast<std::size_t>(Clipboard::kClipHashKeyWidth)) break;
    }
  }
  return key;
}

bool GreaterThanBlank(std::string_view text) {
  for (char c : text) {
    if (c == ' ') continue;
    return static_cast<unsigned char>(c) > ' ';
  }
  return false;
}

ClipboardSaver::ClipboardSaver(Database& db, const Settings& settings, const Clock& clock)
    : table_(db), settings_(settings), clock_(clock) {}

void ClipboardSaver::Check() {
  if (!settings_.Get<MonitorClipboard>()) return;
  if (++ticks_ <= 3) return;
  std::string text = current_.text;
  CutToCharacters(text, Clipboard::kClipContentsMax);
  if (text != seen_last_ && !current_.secret && GreaterThanBlank(text)) {
    Record(text);
    Trim(text);
  }
  seen_last_ = std::move(text);
  ticks_ = 1;
}

void ClipboardSaver::Record(const std::string& text) {
  table_.Clear();
  table_.rec.User = settings_.Get<CurrentUser>();
  table_.rec.ClipDate = clock_.Today();
  table_.rec.ClipTime = clock_.Now();
  table_.rec.ClipHashKey = LettersKey(text);
  table_.rec.ClipKeep = false;
  table_.rec.ClipContents = text;
  // A refused add (the letters are stored already for this user) records
  // nothing: the same text is not kept twice.
  (void)table_.Add();
}

void ClipboardSaver::Trim(const std::string& kept_text) {
  const std::int32_t limit = settings_.Get<MaxClipboardEntries>();
  if (limit <= 0) return;
  const std::string user = settings_.Get<CurrentUser>();
  // This user's entries: unkept ones first, each group oldest first.
  std::vector<std::int64_t> unkept;
  std::int64_t count = 0;
  table_.Clear();
  table_.rec.User = user;
  table_.SetAt(Clipboard::KeyClipDate);
  while (table_.Next().ok() && SameUser(table_.rec.User, user)) {
    ++count;
    if (!table_.rec.ClipKeep && table_.rec.ClipContents != kept_text) {
      unkept.push_back(table_.Pointer());
    }
  }
  for (std::int64_t row : unkept) {
    if (count <= limit) break;
    if (table_.Reget(row).ok() && table_.Delete().ok()) --count;
  }
}

}  // namespace vtsk
