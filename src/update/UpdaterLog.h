#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// "Updater.log": the trace of the update checker's most recent failed transfer, nothing else.
namespace UpdaterLog {

// Next to the user's settings file (~/.config/FernLark/Updater.log).
QString defaultPath();

// The trace as text: UTF-8 when its bytes are valid UTF-8, else ISO 8859-1; line ends become "\n".
QString traceText(const QByteArray& trace);

// Where a piece of trace came from. Each line of it is marked so in the log, as verbose HTTP
// clients mark theirs, so that nothing a host sends can pass for a line of the transfer's own.
enum class TraceKind {
    Text,     // "* " the transfer's own text: libcurl's, or the program's about the transfer
    Received, // "< " header lines as received, the status line among them
    Sent,     // "> " header lines as sent, the request line among them
};

// A piece of trace as the log may keep it, whatever the network put in it, each line marked:
// - a header field's value is written only for a few fields that carry no secret (Host,
//   Location, Content-Length...), every other one, a folded continuation line too, as "[hidden]";
//   so are the fields libcurl writes into its own text as "[name: value]" and the user it names
//   for a password;
// - a redirect's target and the address libcurl goes on to are written as loggedAddress()
//   writes them; any other text that looks like an address loses its user part, its query
//   ("?[hidden]") and its fragment ("#[hidden]"), each up to the blank that ends it;
// - every control character, a lone carriage return included, is written as an escape ("\r",
//   "\x1B"), and so is a byte that is not UTF-8: only the piece's own line ends end a line. So
//   is each byte of a format character, which shows nothing but changes what is shown around
//   it (a direction override "\xE2\x80\xAE", a zero-width space, the byte-order mark). A
//   piece of the transfer's own text is one line (libcurl writes one message at a time): only
//   its last line end ends it.
// Its cost is linear in the piece.
QByteArray logSafe(QByteArrayView piece, TraceKind kind);

// A line of the program's own about a transfer, put together from its own words and addresses
// that loggedAddress() wrote: marked as the transfer's own and escaped as logSafe() escapes,
// and read no further, so that nothing beside an address is taken for a part of it.
QByteArray programLine(QByteArrayView line);

// An address libcurl fetches, as the log may name it: read as libcurl reads it (its own URL
// parser), without its user, password, query and fragment, and "[hidden]" whole when libcurl
// cannot read it.
QByteArray loggedAddress(QByteArrayView address);

// Why libcurl cannot read `address` as it reads an address it is to fetch, in libcurl's own
// words; empty when it can. libcurl ends such a transfer without a word of why in its trace.
QByteArray unreadableBecause(QByteArrayView address);

// Replaces the log with the trace, readable by its owner only; a log that cannot be written whole
// leaves the earlier one as it was, and false comes back (the caller may ignore it).
bool write(const QString& path, const QByteArray& trace);

} // namespace UpdaterLog
