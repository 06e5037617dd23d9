// CSV as RFC 4180 writes it: fields separated by commas, records ended by
// CRLF, and a field quoted (its quotes doubled) when it holds a comma, a
// quote, a line break or a space at either end, so any text reads back as
// itself.
export const csvField = (text) => {
  const s = String(text);
  return /[",\r\n]|^\s|\s$/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
};

export const csvText = (rows) => rows.map((row) => `${row.map(csvField).join(',')}\r\n`).join('');
