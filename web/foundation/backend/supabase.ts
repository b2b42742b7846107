import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { hasHostInternals, isDesktopHost, loadHostCommands } from "../host/bridge";
import { createOffThreadFetch, markSendsOffThread } from "./offthread-fetch";

export interface BackendConfig {
  url: string;
  key: string;
  /** A build-time key that wins over the built-in one when provided. */
  overrideKey: string;
}

interface HostApiConfig {
  url?: string;
  anon_key?: string;
}

export interface SupabaseLoaderDeps {
  /** Read when the creation starts, not when the module loads. */
  builtIn: BackendConfig | (() => BackendConfig);
  isDesktopHost: () => boolean;
  hasHostInternals: () => boolean;
  invoke: <T>(command: string) => Promise<T>;
  createClient: (url: string, key: string) => SupabaseClient;
  sleep: (ms: number) => Promise<void>;
  log: Pick<Console, "info" | "warn" | "error">;
}

/** How long to give the host's bridge to appear; one wait only, the host is either there or it is not. */
export const HOST_BRIDGE_WAIT_MS = 50;

export function builtInBackendConfig(): BackendConfig {
  return {
    url: process.env.NEXT_PUBLIC_TOVIK_BACKEND_URL ?? "",
    key: process.env.NEXT_PUBLIC_TOVIK_PUBLISHABLE_KEY ?? "",
    overrideKey: process.env.NEXT_PUBLIC_TOVIK_PUBLISHABLE_KEY_OVERRIDE ?? "",
  };
}

/**
 * One page load gets one client. Every caller shares one creation: the first
 * call starts it, all later calls (also those made while it is pending) get
 * its result, and a null result is final until the page is reloaded, so a
 * broken configuration is reported once instead of on every call.
 */
export function createSupabaseLoader(deps: SupabaseLoaderDeps) {
  let client: SupabaseClient | null = null;
  let creation: Promise<SupabaseClient | null> | null = null;

  async function create(): Promise<SupabaseClient | null> {
    const { log } = deps;
    const builtIn = typeof deps.builtIn === "function" ? deps.builtIn() : deps.builtIn;
    log.info("[Supabase] Starting initialization...");
    try {
      let url = builtIn.url;
      let key = builtIn.overrideKey || builtIn.key;

      if (deps.isDesktopHost()) {
        log.info("[Supabase] Desktop host detected, fetching secure configuration from the host...");
        if (!deps.hasHostInternals()) await deps.sleep(HOST_BRIDGE_WAIT_MS);
        try {
          const answer = await deps.invoke<HostApiConfig | null>("get_api_config");
          // Origin and key belong together: a key from one backend with the
          // origin of another cannot work, so a partial answer is dropped whole.
          if (answer?.url && answer.anon_key) {
            url = answer.url;
            key = answer.anon_key;
            log.info("[Supabase] Secure config loaded successfully.");
          }
        } catch (error) {
          log.error("[Supabase] Could not fetch secure configuration from the host, using built-in values:", error);
        }
      }

      if (!url || !url.startsWith("http") || !key) {
        log.warn("[Supabase] Invalid or missing configuration.");
        log.warn("URL present:", Boolean(url), url.startsWith("http") ? "(Valid)" : "(Missing http)");
        log.warn("Key present:", Boolean(key));
        log.warn("Inlined URL:", builtIn.url !== "");
        log.warn("Inlined Key (Anon):", builtIn.key !== "");
        log.warn("Inlined Key (Publishable):", builtIn.overrideKey !== "");
        return null;
      }

      client = deps.createClient(url, key);
      return client;
    } catch (error) {
      log.error("[Supabase] Initialization failed:", error);
      return null;
    }
  }

  return {
    getSupabase(): Promise<SupabaseClient | null> {
      if (client) return Promise.resolve(client);
      creation ??= create();
      return creation;
    },
    current(): SupabaseClient | null {
      return client;
    },
  };
}

const loader = createSupabaseLoader({
  builtIn: builtInBackendConfig,
  isDesktopHost,
  hasHostInternals,
  invoke: async (command) => (await loadHostCommands()).invoke(command),
  createClient: (url, key) => {
    const client = createClient(url, key, {
      auth: { autoRefreshToken: true, detectSessionInUrl: true, persistSession: true },
      // Long saves are sent from a worker, off the page's script thread.
      global: { fetch: createOffThreadFetch((input, init) => fetch(input, init)) },
    });
    markSendsOffThread(client);
    return client;
  },
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  log: console,
});

/** The page's backend client, or null when none could be made. Never throws. */
export async function getSupabase(): Promise<SupabaseClient | null> {
  const result = await loader.getSupabase();
  supabaseClient = loader.current();
  return result;
}

/**
 * The created client, for code that only runs after one exists. Exported as a
 * live binding: importers see the value assigned after creation.
 */
export let supabaseClient: SupabaseClient | null = null;

/** A built-in configuration always exists. */
export const isSupabaseConfigured = true;
