// A part of the page that a button enlarges to fill the window (the
// drawing, the console), as a terminal or a picture is maximised: the
// button again, or Esc, puts it back. The part gets the class `enlarged`,
// the root `enlarged-part` (the page under it does not scroll; style.css
// does the rest), and the button aria-pressed and its label.
//   makeEnlarge(button, part, onChange)   onChange(on) after each change
const LABELS = { false: 'Enlarge', true: 'Restore' };

export function makeEnlarge(button, part, onChange = () => {}) {
  const set = (on) => {
    part.classList.toggle('enlarged', on);
    document.documentElement.classList.toggle('enlarged-part', on);
    button.setAttribute('aria-pressed', String(on));
    button.textContent = LABELS[on];
    onChange(on);
  };
  button.addEventListener('click', () => set(!part.classList.contains('enlarged')));
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || !part.classList.contains('enlarged')) return;
    event.preventDefault();
    set(false);
    button.focus();
  });
}
