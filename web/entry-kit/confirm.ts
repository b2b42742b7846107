/**
 * Asks the user a yes-or-no question and waits for the answer. The browser's
 * confirm dialog is used because the desktop host turns it into a native
 * message dialog; tests and other hosts pass their own `ask`.
 */
export async function askToConfirm(
  question: string,
  ask: (question: string) => boolean | Promise<boolean> = (text) => typeof window !== "undefined" && window.confirm(text),
): Promise<boolean> {
  try {
    return (await ask(question)) === true;
  } catch {
    // A dialog that could not be shown is a "no": nothing is deleted unasked.
    return false;
  }
}

/** The question before an entry is deleted: Delete "name"? */
export function deleteQuestion(name: string): string {
  return `Delete "${name}"?`;
}
