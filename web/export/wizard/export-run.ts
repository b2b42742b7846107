// One export as the wizard runs it: the request, its progress, saving the
// file, the status text and its timer, and cancellation. It knows nothing
// of React; the page subscribes to its state.
import type { SaveOutcome } from "../save";
import { isExportCancelled, type ExportControl, type ExportFormat, type ExportOptions, type ExportProgress, type ExportResult } from "../types";

export const SUCCESS_SHOWN_MS = 4000;

/** A text of the translation table by key, or a message to show as it is. */
export type Message = { key: string } | { text: string };

export interface ExportRunState {
  exporting: boolean;
  success: boolean;
  error: Message | null;
  status: Message | null;
  progress: ExportProgress | null;
}

export const IDLE: ExportRunState = { exporting: false, success: false, error: null, status: null, progress: null };

export interface ExportRunEnvironment {
  request: (projectId: string, format: ExportFormat, options: ExportOptions, control: ExportControl) => Promise<ExportResult>;
  save: (result: ExportResult) => Promise<SaveOutcome>;
  setTimer: (run: () => void, ms: number) => unknown;
  clearTimer: (handle: unknown) => void;
}

export class ExportRun {
  private state: ExportRunState = IDLE;
  private listeners = new Set<(state: ExportRunState) => void>();
  private controller: AbortController | null = null;
  // The one timer that clears the success message; a new export or the
  // page leaving replaces or clears it, so an old timer never wipes a
  // newer message.
  private timer: unknown = null;

  constructor(private readonly env: ExportRunEnvironment) {}

  get current(): ExportRunState {
    return this.state;
  }

  subscribe(listener: (state: ExportRunState) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private set(patch: Partial<ExportRunState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of this.listeners) listener(this.state);
  }

  private clearTimer(): void {
    if (this.timer !== null) this.env.clearTimer(this.timer);
    this.timer = null;
  }

  async start(projectId: string | null, format: ExportFormat, options: ExportOptions): Promise<void> {
    if (this.state.exporting) return;
    if (!projectId) {
      this.set({ error: { key: "exp.error.no_project" } });
      return;
    }
    this.clearTimer();
    const controller = new AbortController();
    this.controller = controller;
    this.set({ exporting: true, error: null, status: { key: "exp.status.generating" }, success: false, progress: null });
    // The outcome is applied in one change together with the end of
    // "exporting", so the page never shows a finished export as running.
    let outcome: Partial<ExportRunState>;
    try {
      const result = await this.env.request(projectId, format, options, {
        signal: controller.signal,
        onProgress: (progress) => {
          if (this.controller === controller) this.set({ progress });
        },
      });
      if (controller.signal.aborted) throw Object.assign(new Error("cancelled"), { name: "AbortError" });
      const saved = await this.env.save(result);
      if (!saved.saved) {
        // The user closed the save dialog: nothing was written, so nothing
        // is reported as saved.
        outcome = { status: null, success: false };
      } else {
        outcome = { status: { key: "exp.status.success" }, success: true };
        this.timer = this.env.setTimer(() => {
          this.timer = null;
          this.set({ status: null, success: false });
        }, SUCCESS_SHOWN_MS);
      }
    } catch (error) {
      if (isExportCancelled(error)) {
        outcome = { status: null };
      } else {
        const message = error instanceof Error && error.message ? error.message : null;
        outcome = { error: message ? { text: message } : { key: "exp.error.failed" }, status: null };
      }
    }
    if (this.controller === controller) this.controller = null;
    this.set({ ...outcome, exporting: false, progress: null });
  }

  /** Stops the running export; nothing is saved. */
  cancel(): void {
    this.controller?.abort();
  }

  /** The page is leaving: stop the export and the timer. */
  dispose(): void {
    this.cancel();
    this.clearTimer();
    this.listeners.clear();
  }
}
