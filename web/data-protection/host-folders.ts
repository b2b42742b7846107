import { hostInternals } from "@/web/foundation/host/bridge";
import type { HostFileSystem } from "./backup-sources";

/**
 * Asks the host for a folder. The pick is recursive so that the host's file
 * scope admits the folder with everything below it, its `media` folder
 * included. Resolves with null when the user cancels.
 */
export async function pickFolder(): Promise<string | null> {
  const picked = await hostInternals().invoke<string | string[] | null>("plugin:dialog|open", {
    directory: true,
    multiple: false,
    recursive: true,
  });
  if (Array.isArray(picked)) return picked[0] ?? null;
  return typeof picked === "string" && picked !== "" ? picked : null;
}

function toBytes(reply: unknown): Uint8Array {
  if (reply instanceof Uint8Array) return reply;
  if (reply instanceof ArrayBuffer) return new Uint8Array(reply);
  if (Array.isArray(reply)) return Uint8Array.from(reply as number[]);
  throw new Error("The host answered a file read with something other than bytes.");
}

/** The host's file-system plugin, with raw bodies for bytes so that large files are not spelled out as JSON numbers. */
export function hostFileSystem(): HostFileSystem {
  const invoke = <T>(command: string, args: unknown, options?: { headers?: Record<string, string> }) =>
    hostInternals().invoke<T>(command, args as Record<string, unknown>, options);
  const writeRaw = (command: string, path: string, body: Uint8Array) =>
    invoke<null>(command, body, { headers: { path: encodeURIComponent(path), options: encodeURIComponent("{}") } });
  return {
    readText: (path) => invoke<string>("plugin:fs|read_text_file", { path }),
    readBytes: async (path) => toBytes(await invoke<unknown>("plugin:fs|read_file", { path })),
    writeText: async (path, text) => {
      await writeRaw("plugin:fs|write_text_file", path, new TextEncoder().encode(text));
    },
    writeBytes: async (path, bytes) => {
      await writeRaw("plugin:fs|write_file", path, bytes);
    },
    makeDirectory: async (path) => {
      await invoke<null>("plugin:fs|mkdir", { path, options: { recursive: true } });
    },
    list: async (path) => {
      const entries = await invoke<Array<{ name?: unknown }>>("plugin:fs|read_dir", { path });
      return entries.flatMap((entry) => (typeof entry.name === "string" ? [entry.name] : []));
    },
  };
}
