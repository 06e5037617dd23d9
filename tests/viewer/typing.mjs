// Typing into the page's console as a person does, for the browser tests:
// a line into the field, Enter, and a wait until the program has taken it;
// or text pasted into the field at once.

/** Waits until the program waits for input or has ended, nothing queued. */
export const consoleSettled = (page) =>
  page.waitForSelector('#console:is([data-state="waiting"], [data-state="ended"])', { timeout: 60000 });

/** Types each line and Enter, waiting for the program after each. */
export async function typeLines(page, lines) {
  for (const line of lines) {
    await page.fill('#console-input', line);
    await page.press('#console-input', 'Enter');
    await consoleSettled(page);
  }
}

/** Pastes text into the input line, as a clipboard paste does. */
export function paste(page, text) {
  return page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('console-input').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}
