// The declared layout of every table: fields in storage order with their
// widths and limits, keys in declaration order. Changing a layout here
// changes the schema; files written with an older layout are converted
// when the table is opened (open_table.cpp).
#include <cassert>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include "store/record_layout.h"

namespace vtsk {
namespace {

// MemberOf splits a pointer-to-member type into its record type and its field type. Only the
// partial specialization for `T R::*` is defined, so using a template argument that is not a
// data-member pointer fails to compile.
template <class M>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
  using Record = R;
  using Type = T;
};

// LayoutBuilder builds a RecordLayout<R> through chained calls. Each Text, Memo or Number call
// appends one entry to shape.fields and one matching entry to access, so field i of the shape is
// read and written through access[i]. Key looks fields up by name, so every field a key names must
// be declared before that Key call. Build generates the SQL and moves the layout out.
template <class R>
class LayoutBuilder {
 public:
  // Sets the table's identity before any field is added. tag_file defaults to false, and only the
  // TagFile layout passes true.
  LayoutBuilder(TableId id, const char* label, const char* store_name, const char* prefix,
                bool tag_file = false) {
    layout_.shape.id = id;
    layout_.shape.label = label;
    layout_.shape.store_name = store_name;
    layout_.shape.prefix = prefix;
    layout_.shape.tag_file = tag_file;
  }

  // Text and Memo both go through AddText and differ only in FieldKind. The width or maximum
  // becomes the third value of the field entry, in the same place where Number stores its limit.
  template <auto M>
  LayoutBuilder& Text(const char* name, int width) {
    return AddText<M>(name, FieldKind::kText, width);
  }
  template <auto M>
  LayoutBuilder& Memo(const char* name, int max) {
    return AddText<M>(name, FieldKind::kMemo, max);
  }
  // A number; `limit` bounds its magnitude (decimal digits), 0 = its type's range.
  template <auto M>
  LayoutBuilder& Number(const char* name, std::int64_t limit = 0) {
    using T = typename MemberOf<decltype(M)>::Type;
    // Rejects non-integral members at compile time, so a text or floating field cannot be declared
    // as a number.
    static_assert(std::is_integral_v<T>);
    // With no limit given, a bool field gets 1 and any other integral type gets its largest value.
    // For example, a 32-bit int field gets a limit of 2147483647.
    if (limit == 0) limit = std::is_same_v<T, bool> ? 1 : std::numeric_limits<T>::max();
    FieldAccess<R> access;
    // get widens every number field to int64, so all number fields are read through one signature.
    // set converts the value back to the member's own type, and for a bool field any nonzero
    // value, such as 2, stores true.
    access.get = [](const R& r) { return static_cast<std::int64_t>(r.*M); };
    access.set = [](R& r, std::int64_t v) {
      if constexpr (std::is_same_v<T, bool>) {
        r.*M = v != 0;
      } else {
        r.*M = static_cast<T>(v);
      }
    };
    // Pushing the field and its access together keeps the two vectors the same length and
    // index-aligned. Text fields go through AddText, which does the same.
    layout_.shape.fields.push_back({name, FieldKind::kNumber, limit});
    layout_.access.push_back(access);
    return *this;
  }

  // Declare keys in the order of R::Key.
  LayoutBuilder& Key(int key, const char* name, std::initializer_list<const char*> fields,
                     bool unique, bool skip_blank) {
    // The key's number must equal the count of keys already declared, so keys are declared in
    // R::Key order and a key number is its index in shape.keys. The check exists only while
    // asserts are enabled; the `(void)key` keeps the parameter used when they are compiled out.
    assert(key == static_cast<int>(layout_.shape.keys.size()));
    (void)key;
    // Starts with an empty field list and then fills it with field indexes, in the order the key's
    // components are listed.
    KeyShape shape{name, {}, unique, skip_blank};
    for (const char* field : fields) {
      // A misspelled name, or a field not yet declared, yields -1. Only the assert catches this,
      // so in a build without asserts a -1 index would be stored in the key.
      const int index = layout_.shape.FieldIndex(field);
      assert(index >= 0);
      shape.fields.push_back(index);
    }
    layout_.shape.keys.push_back(std::move(shape));
    return *this;
  }

  // The SQL is generated from the finished shape, so it covers every field and key declared so
  // far. Moving the layout out leaves the builder's copy unusable, so Build is called once, at the
  // end of each chain.
  RecordLayout<R> Build() {
    layout_.sql = MakeTableSql(layout_.shape);
    return std::move(layout_);
  }

 private:
  template <auto M>
  LayoutBuilder& AddText(const char* name, FieldKind kind, int width) {
    FieldAccess<R> access;
    access.text = M;
    layout_.shape.fields.push_back({name, kind, width});
    layout_.access.push_back(access);
    return *this;
  }

  RecordLayout<R> layout_;
};

// Readable names for Key's last two arguments. The first pair tells whether a key is unique or
// allows duplicates; the second tells whether blank values are skipped or kept.
constexpr bool kUnique = true, kDup = false, kSkip = true, kKeep = false;

}  // namespace

// This is a linear search by exact name, returning the first match or -1 when no field has that
// name.
int TableShape::FieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return static_cast<int>(i);
  return -1;
}

// Joins the table label and the key name. For example, key 0 of Schedule gives "Schedule_KeyID".
// The key index is not range-checked.
std::string TableShape::IndexName(int key) const { return label + "_" + keys[key].name; }

// Each LayoutOf specialization builds its layout once, on its first call, in a function-local
// static that C++ initializes once even when several threads call at the same time. Later calls
// return that same object, so the references handed out stay valid for the whole program.
template <>
const RecordLayout<Schedule>& LayoutOf<Schedule>() {
  using S = Schedule;
  // Of Schedule's twelve keys, only KeyID is unique and all of them skip blanks. ID has no
  // explicit limit, so it takes its type's full range.
  static const RecordLayout<S> layout =
      LayoutBuilder<S>(TableId::kSchedule, "Schedule", "VTSK\\!S", "SCH")
          .Text<&S::User>("User", S::kUserWidth)
          .Number<&S::ID>("ID")
          .Text<&S::TaskType>("TaskType", S::kTaskTypeWidth)
          .Text<&S::Category>("Category", S::kCategoryWidth)
          .Text<&S::Description>("Description", S::kDescriptionWidth)
          .Text<&S::Command>("Command", S::kCommandWidth)
          .Text<&S::Path>("Path", S::kPathWidth)
          .Text<&S::ScheduleType>("ScheduleType", S::kScheduleTypeWidth)
          .Number<&S::Sunday>("Sunday")
          .Number<&S::Monday>("Monday")
          .Number<&S::Tuesday>("Tuesday")
          .Number<&S::Wednesday>("Wednesday")
          .Number<&S::Thursday>("Thursday")
          .Number<&S::Friday>("Friday")
          .Number<&S::Saturday>("Saturday")
          .Number<&S::Every>("Every")
          .Number<&S::Every1st>("Every1st")
          .Number<&S::Every2nd>("Every2nd")
          .Number<&S::Every3rd>("Every3rd")
          .Number<&S::Every4th>("Every4th")
          .Number<&S::EveryLast>("EveryLast")
          .Number<&S::LastDayofMonth>("LastDayofMonth")
          .Text<&S::EveryType>("EveryType", S::kEveryTypeWidth)
          .Number<&S::Date>("Date")
          .Number<&S::Time>("Time")
          .Number<&S::LastRunDate>("LastRunDate")
          .Number<&S::LastRunTime>("LastRunTime")
          .Number<&S::SkipNextTime>("SkipNextTime")
          .Number<&S::Alarm>("Alarm")
          .Text<&S::AlarmFile>("AlarmFile", S::kAlarmFileWidth)
          .Number<&S::AdvanceWarnDate>("AdvanceWarnDate")
          .Number<&S::AdvanceWarnTime>("AdvanceWarnTime")
          .Number<&S::AdvanceWarned>("AdvanceWarned")
          .Number<&S::Warn>("Warn")
          .Number<&S::SkipIfMissed>("SkipIfMissed")
          .Number<&S::NoHistory>("NoHistory")
          .Number<&S::UserSkip>("UserSkip")
          .Number<&S::Disabled>("Disabled")
          .Number<&S::Completed>("Completed")
          .Number<&S::Skipped>("Skipped")
          .Number<&S::UndefinedOption1>("UndefinedOption1")
          .Number<&S::UndefinedOption2>("UndefinedOption2")
          .Text<&S::ShiftType>("ShiftType", S::kShiftTypeWidth)
          .Number<&S::ExceptWeekends>("ExceptWeekends")
          .Number<&S::ExceptWeekdays>("ExceptWeekdays")
          .Number<&S::ExceptHolidays>("ExceptHolidays")
          .Number<&S::ExceptTime>("ExceptTime")
          .Number<&S::ExceptTimeBegin>("ExceptTimeBegin")
          .Number<&S::ExceptTimeEnd>("ExceptTimeEnd")
          .Text<&S::ExceptOther>("ExceptOther", S::kExceptOtherWidth)
          .Number<&S::ExceptionLink>("ExceptionLink")
          .Memo<&S::Message>("Message", S::kMessageMax)
          .Key(S::KeyID, "KeyID", {"ID"}, kUnique, kSkip)
          .Key(S::KeyUser, "KeyUser", {"User", "ID"}, kDup, kSkip)
          .Key(S::KeyDate, "KeyDate", {"Date", "Time"}, kDup, kSkip)
          .Key(S::KeyUserDate, "KeyUserDate", {"User", "Date", "Time"}, kDup, kSkip)
          .Key(S::KeyCategory, "KeyCategory", {"Category", "Description"}, kDup, kSkip)
          .Key(S::KeyCategoryDate, "KeyCategoryDate", {"Category", "Date", "Time"}, kDup, kSkip)
          .Key(S::KeyTaskName, "KeyTaskName", {"Description", "Category"}, kDup, kSkip)
          .Key(S::KeyTaskType, "KeyTaskType", {"TaskType", "Description"}, kDup, kSkip)
          .Key(S::KeyTaskDate, "KeyTaskDate", {"TaskType", "Date", "Time"}, kDup, kSkip)
          .Key(S::KeyDateEnabled, "KeyDateEnabled", {"Disabled", "Date", "Time"}, kDup, kSkip)
          .Key(S::KeyAdvanced, "KeyAdvanced", {"AdvanceWarned", "AdvanceWarnDate", "AdvanceWarnTime"},
               kDup, kSkip)
          .Key(S::KeyUserAdvanced, "KeyUserAdvanced", {"User", "AdvanceWarnDate", "AdvanceWarnTime"},
               kDup, kSkip)
          .Build();
  return layout;
}

// Unlike most tables, Scripting gives explicit limits to ID, Sequence and SecondsToWait. Its one
// unique key over (ID, Sequence) allows each Sequence value only once per ID.
template <>
const RecordLayout<Scripting>& LayoutOf<Scripting>() {
  using S = Scripting;
  static const RecordLayout<S> layout =
      LayoutBuilder<S>(TableId::kScripting, "Scripting", "VTSK\\!Script", "SCR")
          .Number<&S::ID>("ID", S::kIDMax)
          .Number<&S::Sequence>("Sequence", S::kSequenceMax)
          .Text<&S::Action>("Action", S::kActionWidth)
          .Text<&S::Keystrokes>("Keystrokes", S::kKeystrokesWidth)
          .Number<&S::SecondsToWait>("SecondsToWait", S::kSecondsToWaitMax)
          .Text<&S::WaitForWindow>("WaitForWindow", S::kWaitForWindowWidth)
          .Text<&S::FocusOnWindow>("FocusOnWindow", S::kFocusOnWindowWidth)
          .Text<&S::WindowExistance>("WindowExistance", S::kWindowExistanceWidth)
          .Text<&S::WindowTitleToCheckFor>("WindowTitleToCheckFor", S::kWindowTitleToCheckForWidth)
          .Text<&S::IfTimeElapsed>("IfTimeElapsed", S::kIfTimeElapsedWidth)
          .Number<&S::TimeElapsed>("TimeElapsed")
          .Text<&S::DDEType>("DDEType", S::kDDETypeWidth)
          .Text<&S::DDEApplicationName>("DDEApplicationName", S::kDDEApplicationNameWidth)
          .Text<&S::DDEApplicationTopic>("DDEApplicationTopic", S::kDDEApplicationTopicWidth)
          .Text<&S::DDELinkItem>("DDELinkItem", S::kDDELinkItemWidth)
          .Text<&S::DDECommand>("DDECommand", S::kDDECommandWidth)
          .Text<&S::Command>("Command", S::kCommandWidth)
          .Text<&S::Path>("Path", S::kPathWidth)
          .Number<&S::NextTaskID>("NextTaskID")
          .Key(S::KeyID, "KeyID", {"ID", "Sequence"}, kUnique, kSkip)
          .Build();
  return layout;
}

template <>
const RecordLayout<Todo>& LayoutOf<Todo>() {
  using T = Todo;
  static const RecordLayout<T> layout =
      LayoutBuilder<T>(TableId::kTodo, "Todo", "VTSK\\!ToDo", "TDO")
          .Number<&T::Done>("Done")
          .Number<&T::Priority>("Priority")
          .Text<&T::Category>("Category", T::kCategoryWidth)
          .Text<&T::ToDo>("ToDo", T::kToDoWidth)
          .Number<&T::CompletionDate>("CompletionDate")
          .Number<&T::CompletionTime>("CompletionTime")
          .Memo<&T::Notes>("Notes", T::kNotesMax)
          .Memo<&T::Resolution>("Resolution", T::kResolutionMax)
          .Key(T::KeyDone, "KeyDone", {"Done", "Priority", "ToDo"}, kDup, kKeep)
          .Key(T::KeyPriority, "KeyPriority", {"Priority", "Done", "ToDo"}, kDup, kKeep)
          .Key(T::KeyToDo, "KeyToDo", {"ToDo"}, kDup, kKeep)
          .Key(T::KeyCategory, "KeyCategory", {"Category", "Priority", "ToDo"}, kDup, kSkip)
          .Build();
  return layout;
}

// The three address lines share one width constant, and the four phone fields share another.
// ClientID is the only unique key here; the other eight keys allow duplicates.
template <>
const RecordLayout<Contact>& LayoutOf<Contact>() {
  using C = Contact;
  static const RecordLayout<C> layout =
      LayoutBuilder<C>(TableId::kContact, "Contact", "VTSK.TPS\\!Contact", "C_")
          .Text<&C::User>("User", C::kUserWidth)
          .Number<&C::ClientID>("ClientID")
          .Text<&C::LastName>("LastName", C::kLastNameWidth)
          .Text<&C::FirstName>("FirstName", C::kFirstNameWidth)
          .Text<&C::AddressLine1>("AddressLine1", C::kAddressLineWidth)
          .Text<&C::AddressLine2>("AddressLine2", C::kAddressLineWidth)
          .Text<&C::AddressLine3>("AddressLine3", C::kAddressLineWidth)
          .Text<&C::PostalCode>("PostalCode", C::kPostalCodeWidth)
          .Text<&C::WorkDayPhone>("WorkDayPhone", C::kPhoneWidth)
          .Text<&C::HomeEveningPhone>("HomeEveningPhone", C::kPhoneWidth)
          .Text<&C::Fax>("Fax", C::kPhoneWidth)
          .Text<&C::OtherPhone>("OtherPhone", C::kPhoneWidth)
          .Text<&C::Email>("Email", C::kEmailWidth)
          .Text<&C::WebSite>("WebSite", C::kWebSiteWidth)
          .Text<&C::ContactCategory>("ContactCategory", C::kContactCategoryWidth)
          .Memo<&C::Notes>("Notes", C::kNotesMax)
          .Key(C::KeyClientID, "KeyClientID", {"ClientID"}, kUnique, kSkip)
          .Key(C::KeyUserClientID, "KeyUserClientID", {"User", "ClientID"}, kDup, kSkip)
          .Key(C::KeyLastName, "KeyLastName", {"LastName", "FirstName", "PostalCode"}, kDup, kSkip)
          .Key(C::KeyFirstName, "KeyFirstName", {"FirstName", "LastName", "PostalCode"}, kDup, kSkip)
          .Key(C::KeyWorkPhone, "KeyWorkPhone", {"WorkDayPhone"}, kDup, kSkip)
          .Key(C::KeyHomePhone, "KeyHomePhone", {"HomeEveningPhone"}, kDup, kSkip)
          .Key(C::KeyFaxNumber, "KeyFaxNumber", {"Fax"}, kDup, kSkip)
          .Key(C::KeyEmail, "KeyEmail", {"Email"}, kDup, kSkip)
          .Key(C::KeyCategory, "KeyCategory", {"ContactCategory", "LastName", "FirstName"}, kDup,
               kSkip)
          .Build();
  return layout;
}

// Both keys are unique over the same two fields in opposite orders. A (ClientID, ID) pair can
// therefore occur only once, and the rows can be walked either by client or by schedule.
template <>
const RecordLayout<Link>& LayoutOf<Link>() {
  static const RecordLayout<Link> layout =
      LayoutBuilder<Link>(TableId::kLink, "Link", "VTSK\\!Link", "L")
          .Number<&Link::ID>("ID")
          .Number<&Link::ClientID>("ClientID")
          .Key(Link::KeyClient, "KeyClient", {"ClientID", "ID"}, kUnique, kSkip)
          .Key(Link::KeySchedule, "KeySchedule", {"ID", "ClientID"}, kUnique, kSkip)
          .Build();
  return layout;
}

// A single text field that is also the table's only unique key, so each category name can occur
// once.
template <>
const RecordLayout<Categories>& LayoutOf<Categories>() {
  static const RecordLayout<Categories> layout =
      LayoutBuilder<Categories>(TableId::kCategories, "Categories", "VTSK\\!Categories", "CAT")
          .Text<&Categories::Category>("Category", Categories::kCategoryWidth)
          .Key(Categories::KeyCategory, "KeyCategory", {"Category"}, kUnique, kSkip)
          .Build();
  return layout;
}

// This has the same shape as Categories: one text field that is its own unique key.
template <>
const RecordLayout<ContactCategories>& LayoutOf<ContactCategories>() {
  using C = ContactCategories;
  static const RecordLayout<C> layout =
      LayoutBuilder<C>(TableId::kContactCategories, "ContactCategories", "VTSK\\!ConCat", "CC")
          .Text<&C::ContactCategory>("ContactCategory", C::kContactCategoryWidth)
          .Key(C::KeyContactCategories, "KeyContactCategories", {"ContactCategory"}, kUnique, kSkip)
          .Build();
  return layout;
}

// The unique key on HolidayDate allows at most one row per date.
template <>
const RecordLayout<Holidays>& LayoutOf<Holidays>() {
  using H = Holidays;
  static const RecordLayout<H> layout =
      LayoutBuilder<H>(TableId::kHolidays, "Holidays", "VTSK\\!Hol", "HOL")
          .Number<&H::HolidayDate>("HolidayDate")
          .Text<&H::Holiday>("Holiday", H::kHolidayWidth)
          .Number<&H::Annual>("Annual")
          .Key(H::KeyHolidayDate, "KeyHolidayDate", {"HolidayDate"}, kUnique, kSkip)
          .Build();
  return layout;
}

template <>
const RecordLayout<Configuration>& LayoutOf<Configuration>() {
  using C = Configuration;
  static const RecordLayout<C> layout =
      LayoutBuilder<C>(TableId::kConfiguration, "Configuration", "VTSK\\!CF", "CF")
          .Text<&C::DataType>("DataType", C::kDataTypeWidth)
          .Text<&C::DataValue>("DataValue", C::kDataValueWidth)
          .Key(C::KeyDataType, "KeyDataType", {"DataType"}, kUnique, kSkip)
          .Build();
  return layout;
}

// KeyClipHash allows one row per (User, ClipHashKey). KeyClipDate allows duplicates and keeps
// blanks, so its order groups rows by user, then by ClipKeep, then by date and time.
template <>
const RecordLayout<Clipboard>& LayoutOf<Clipboard>() {
  using C = Clipboard;
  static const RecordLayout<C> layout =
      LayoutBuilder<C>(TableId::kClipboard, "Clipboard", "VTSK\\!Clipboard", "CLI")
          .Text<&C::User>("User", C::kUserWidth)
          .Number<&C::ClipDate>("ClipDate")
          .Number<&C::ClipTime>("ClipTime")
          .Text<&C::ClipHashKey>("ClipHashKey", C::kClipHashKeyWidth)
          .Number<&C::ClipKeep>("ClipKeep")
          .Memo<&C::ClipContents>("ClipContents", C::kClipContentsMax)
          .Key(C::KeyClipDate, "KeyClipDate", {"User", "ClipKeep", "ClipDate", "ClipTime"}, kDup,
               kKeep)
          .Key(C::KeyClipHash, "KeyClipHash", {"User", "ClipHashKey"}, kUnique, kSkip)
          .Build();
  return layout;
}

// KeyTitle is the only unique key in these layouts declared kKeep. Because of that, an all-blank
// Title still counts when Duplicate compares titles.
template <>
const RecordLayout<WindowLookup>& LayoutOf<WindowLookup>() {
  using W = WindowLookup;
  static const RecordLayout<W> layout =
      LayoutBuilder<W>(TableId::kWindowLookup, "WindowLookup", "VTSK\\!WL", "WL")
          .Text<&W::Title>("Title", W::kTitleWidth)
          .Number<&W::Date>("Date")
          .Number<&W::Time>("Time")
          .Key(W::KeyTitle, "KeyTitle", {"Title"}, kUnique, kKeep)
          .Key(W::KeyDate, "KeyDate", {"Date", "Time", "Title"}, kDup, kSkip)
          .Build();
  return layout;
}

// TagFile is the only layout built with tag_file set to true, and its store name is a file name
// rather than a table inside VTSK.TPS. PtrKey allows one row per (Usr, Tbl, Ptr).
template <>
const RecordLayout<TagFile>& LayoutOf<TagFile>() {
  using T = TagFile;
  static const RecordLayout<T> layout =
      LayoutBuilder<T>(TableId::kTagFile, "TagFile", "TagFile_.TPS", "TF_", /*tag_file=*/true)
          .Number<&T::Usr>("Usr")
          .Number<&T::Tbl>("Tbl")
          .Number<&T::Ptr>("Ptr")
          .Text<&T::Val>("Val", T::kValWidth)
          .Key(T::PtrKey, "PtrKey", {"Usr", "Tbl", "Ptr"}, kUnique, kSkip)
          .Key(T::ValKey, "ValKey", {"Usr", "Tbl", "Val"}, kDup, kSkip)
          .Build();
  return layout;
}

// ShapeOf maps a TableId to the shape of the matching layout. Calling it also builds that layout
// if it has not been built yet.
const TableShape& ShapeOf(TableId id) {
  switch (id) {
    case TableId::kCategories: return LayoutOf<Categories>().shape;
    case TableId::kClipboard: return LayoutOf<Clipboard>().shape;
    case TableId::kConfiguration: return LayoutOf<Configuration>().shape;
    case TableId::kContact: return LayoutOf<Contact>().shape;
    case TableId::kContactCategories: return LayoutOf<ContactCategories>().shape;
    case TableId::kHolidays: return LayoutOf<Holidays>().shape;
    case TableId::kLink: return LayoutOf<Link>().shape;
    case TableId::kSchedule: return LayoutOf<Schedule>().shape;
    case TableId::kScripting: return LayoutOf<Scripting>().shape;
    case TableId::kTodo: return LayoutOf<Todo>().shape;
    case TableId::kWindowLookup: return LayoutOf<WindowLookup>().shape;
    case TableId::kTagFile: return LayoutOf<TagFile>().shape;
  }
  // This line is reached only for a TableId value outside the enumerators, such as
  // static_cast<TableId>(12). In that case Schedule's shape is returned rather than an error.
  return LayoutOf<Schedule>().shape;
}


// SqlOf uses the same mapping as ShapeOf but returns the SQL that Build generated for each table.
const TableSql& SqlOf(TableId id) {
  switch (id) {
    case TableId::kCategories: return LayoutOf<Categories>().sql;
    case TableId::kClipboard: return LayoutOf<Clipboard>().sql;
    case TableId::kConfiguration: return LayoutOf<Configuration>().sql;
    case TableId::kContact: return LayoutOf<Contact>().sql;
    case TableId::kContactCategories: return LayoutOf<ContactCategories>().sql;
    case TableId::kHolidays: return LayoutOf<Holidays>().sql;
    case TableId::kLink: return LayoutOf<Link>().sql;
    case TableId::kSchedule: return LayoutOf<Schedule>().sql;
    case TableId::kScripting: return LayoutOf<Scripting>().sql;
    case TableId::kTodo: return LayoutOf<Todo>().sql;
    case TableId::kWindowLookup: return LayoutOf<WindowLookup>().sql;
    case TableId::kTagFile: return LayoutOf<TagFile>().sql;
  }
  // As in ShapeOf, a value outside the enumerators falls back to Schedule's SQL.
  return LayoutOf<Schedule>().sql;
}

}  // namespace vtsk
