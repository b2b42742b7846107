// Long exports run on the page's only script thread. They hand the thread
// back to the page every few milliseconds so that the progress display
// repaints and a click on "Cancel" is seen; the check for cancellation sits
// at the same points.
import { cancelledError } from "./types";

const SLICE_MS = 24;

export interface Pacer {
  /** Yields when the current slice is used up; throws once the signal is aborted. */
  step(): Promise<void>;
}

function nextTask(): Promise<void> {
  // A message round trip is not clamped to 4 ms the way nested timers are.
  if (typeof MessageChannel !== "undefined") {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    });
  }
  return new Promise((resolve) => setTimeout(resolve, 0));
}

export function createPacer(signal?: AbortSignal): Pacer {
  let sliceStart = Date.now();
  return {
    async step() {
      if (signal?.aborted) throw cancelledError();
      if (Date.now() - sliceStart < SLICE_MS) return;
      await nextTask();
      sliceStart = Date.now();
      if (signal?.aborted) throw cancelledError();
    },
  };
}
