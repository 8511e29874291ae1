#pragma once
// The day's log of the family's web transfers: one file per day of the month
// in the data folder's "VekPost" folder (07.vekpost.log), each line the local
// date and time, a blank and the text. The transfer component collects its
// lines and writes them when it goes; the service calls and the translation
// request write theirs at once. No line ever holds a password, in clear or
// protected form, nor the user part of an address.
#include "web/httpclient.h"

#include <QString>
#include <QStringList>

namespace vek {

inline const QString kVekPostLogFolder = QStringLiteral("VekPost");
inline const QString kVekPostLogSuffix = QStringLiteral(".vekpost.log");
inline const QString kTlsUnverifiedWarning
    = QStringLiteral("Warning: TLS verification is off (\"Verify=0\"): the server's certificate is not checked.");

// The log line of `text`: the local date and time as the locale formats them
// (short date, long time), a blank, the text.
QString transferlogline(const QString& text);

// Appends the lines to the day's log file and returns its path. A file last
// written more than a day ago is last month's of the same day and starts
// afresh. A log that cannot be written is no failure of the transfer.
QString appendtransferlog(const QStringList& lines);

// The address as a log may show it: a user and password before the host
// ("http://alice:s3cret@host/x") become "***" ("http://***@host/x"); any other
// address is returned as it is.
QString loggableaddress(const QString& address);

// The warning line of a transfer to `address` that does not check the
// server's certificate; empty when `tls` verifies.
QString unverifiedwarning(const http::TlsSettings& tls, const QString& address);

// Writes the warning of an unverified transfer to the day's log at once: for
// the transfers that keep no log of their own (service calls, translations).
void logunverified(const http::TlsSettings& tls, const QString& address);

}  // namespace vek
