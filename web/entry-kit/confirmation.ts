/**
 * One question waiting for a yes or no. `ask` resolves with the answer once
 * `answer` is called; asking again while a question is open answers the
 * earlier one with "no", so no caller waits forever and an action never runs
 * on a question the user did not see.
 */
export class Confirmation {
  private resolve: ((yes: boolean) => void) | null = null;
  private current: string | null = null;
  private readonly onChange: (question: string | null) => void;

  constructor(onChange: (question: string | null) => void) {
    this.onChange = onChange;
  }

  get question(): string | null {
    return this.current;
  }

  ask(question: string): Promise<boolean> {
    this.settle(false);
    this.current = question;
    this.onChange(question);
    return new Promise<boolean>((resolve) => {
      this.resolve = resolve;
    });
  }

  answer(yes: boolean): void {
    this.settle(yes);
    this.onChange(null);
  }

  private settle(yes: boolean): void {
    const resolve = this.resolve;
    this.resolve = null;
    this.current = null;
    resolve?.(yes);
  }
}
