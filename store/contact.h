/*
 * One contact row: the owning user, a numeric ClientID, name, three address lines, phones, e-mail,
 * web site, category and a notes memo of up to 1024 characters. The k…Width constants give the
 * text field widths. The Key enum lists the indexes in order, each with its fields.
 */
#pragma once

#include <cstdint>
#include <string>

namespace vtsk {

struct Contact {
  static constexpr int kUserWidth = 40;
  static constexpr int kLastNameWidth = 30;
  static constexpr int kFirstNameWidth = 20;
  static constexpr int kAddressLineWidth = 30;
  static constexpr int kPostalCodeWidth = 10;
  static constexpr int kPhoneWidth = 20;
  static constexpr int kEmailWidth = 40;
  static constexpr int kWebSiteWidth = 60;
  static constexpr int kContactCategoryWidth = 20;
  static constexpr int kNotesMax = 1024;

  // Only KeyClientID is marked unique, so several contacts may share a name, phone, e-mail or
  // category. KeyLastName and KeyFirstName differ only in which name sorts first.
  enum Key {
    KeyClientID,       // ClientID                         unique, primary
    KeyUserClientID,   // User, ClientID
    KeyLastName,       // LastName, FirstName, PostalCode
    KeyFirstName,      // FirstName, LastName, PostalCode
    KeyWorkPhone,      // WorkDayPhone
    KeyHomePhone,      // HomeEveningPhone
    KeyFaxNumber,      // Fax
    KeyEmail,          // Email
    KeyCategory,       // ContactCategory, LastName, FirstName
  };

  std::string User;
  std::int32_t ClientID = 0;
  std::string LastName;
  std::string FirstName;
  std::string AddressLine1;
  std::string AddressLine2;
  std::string AddressLine3;
  std::string PostalCode;
  std::string WorkDayPhone;
  std::string HomeEveningPhone;
  std::string Fax;
  std::string OtherPhone;
  std::string Email;
  std::string WebSite;
  std::string ContactCategory;
  std::string Notes;            // memo(1024)

  friend bool operator==(const Contact&, const Contact&) = default;
};

}  // namespace vtsk
