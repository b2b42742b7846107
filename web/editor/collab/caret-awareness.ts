import type { Awareness } from "y-protocols/awareness";

type ChangeListener = (changes: { added: number[]; updated: number[]; removed: number[] }, origin: unknown) => void;

/**
 * The awareness as the carets of the others see it: the same object, except
 * that a "change" that concerns this person alone is not reported. The caret
 * display draws everyone but this person, and redraws on every "change" with
 * a view update of its own; this person's caret moves with every keystroke,
 * and each of those redraws walked the whole document for nothing.
 */
export function othersCaretAwareness(awareness: Awareness): Awareness {
  const wrapped = new WeakMap<ChangeListener, ChangeListener>();
  const filtered = (listener: ChangeListener): ChangeListener => {
    let filter = wrapped.get(listener);
    if (!filter) {
      filter = (changes, origin) => {
        const own = awareness.clientID;
        const onlyOwn = [changes.added, changes.updated, changes.removed].every((clients) => clients.every((client) => client === own));
        if (!onlyOwn) listener(changes, origin);
      };
      wrapped.set(listener, filter);
    }
    return filter;
  };
  return new Proxy(awareness, {
    get(target, property) {
      if (property === "on" || property === "off") {
        return (name: string, listener: ChangeListener) => {
          const method = property === "on" ? target.on : target.off;
          method.call(target, name, name === "change" ? filtered(listener) : listener);
        };
      }
      const value: unknown = Reflect.get(target, property, target);
      return typeof value === "function" ? (value as (...args: unknown[]) => unknown).bind(target) : value;
    },
  });
}
