// The console's input line (#console-input), as a terminal's: Enter sends
// the line; a paste of several lines sends each complete one in turn, as
// if typed, and leaves the last, unfinished one in the field (so does a
// drop of text, at the caret); Up and Down
// go through the lines sent before; Ctrl-D sends what is in the field,
// without a newline, and then the end of input.
//   wireInput(field, { send(line), finish(text) })
// send gets a line without its newline. Returns { enter(), end(), reset() }:
// what Enter and Ctrl-D do (for a button, or a session typed for the
// user), and emptying the field for a new run (the lines sent stay to
// recall).

export function wireInput(field, { send, finish }) {
  const history = [];
  let back = 0;        // how far back in history the field is (0: the line being typed)
  let draft = '';      // the line being typed, kept while going through history

  // Ctrl-D: what is in the field, then the end of input.
  const end = () => {
    const text = field.value;
    put('');
    back = 0;
    draft = '';
    finish(text);
  };
  const enter = () => {
    const line = field.value;
    put('');
    sent(line);
  };
  const sent = (line) => {
    if (line !== '' && history[history.length - 1] !== line) history.push(line);
    back = 0;
    draft = '';
    send(line);
  };
  // (Setting the value puts the caret at its end; setSelectionRange would
  // also scroll the output pane, which holds the field, to where it is now.)
  const put = (text) => { field.value = text; };

  field.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    const ctrlOnly = event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
    if (event.key === 'Enter' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      enter();
    } else if (ctrlOnly && event.key.toLowerCase() === 'd') {
      event.preventDefault();
      end();
    } else if ((event.key === 'ArrowUp' || event.key === 'ArrowDown') && !event.altKey && !event.ctrlKey && !event.metaKey) {
      const to = back + (event.key === 'ArrowUp' ? 1 : -1);
      if (to < 0 || to > history.length) return;
      event.preventDefault();
      if (back === 0) draft = field.value;
      back = to;
      put(back === 0 ? draft : history[history.length - back]);
    }
  });

  // Text of several lines, pasted or dropped: each complete line is sent.
  const insert = (event, data) => {
    const text = data?.getData('text/plain') ?? '';
    if (!/[\r\n]/.test(text)) return;   // one line: the field takes it as it is
    event.preventDefault();
    const { value, selectionStart: from, selectionEnd: to } = field;
    const lines = (value.slice(0, from) + text + value.slice(to)).split(/\r\n|\r|\n/);
    const rest = lines.pop();
    put(rest);
    for (const line of lines) sent(line);
  };
  field.addEventListener('paste', (event) => insert(event, event.clipboardData));
  field.addEventListener('drop', (event) => insert(event, event.dataTransfer));

  const reset = () => { put(''); back = 0; draft = ''; };
  return { enter, end, reset };
}
