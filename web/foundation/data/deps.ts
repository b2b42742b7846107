import type { SupabaseClient } from "@supabase/supabase-js";
import { getSupabase } from "../backend/supabase";
import { NOT_INITIALIZED } from "./errors";

/**
 * What the data services need from the outside world. The page uses the
 * shared backend client and the real clock; tests hand in a client of their
 * own (a fake query builder, or a real client signed in as a test user) and
 * a clock they control, through `configureDataServices`.
 */
export interface DataServiceDeps {
  getClient: () => Promise<SupabaseClient | null>;
  now: () => number;
  log: Pick<Console, "error" | "warn">;
}

const defaults: DataServiceDeps = {
  getClient: getSupabase,
  now: () => Date.now(),
  log: console,
};

let current: DataServiceDeps = defaults;

/** Replaces some dependencies; the returned function restores the previous ones. */
export function configureDataServices(overrides: Partial<DataServiceDeps>): () => void {
  const previous = current;
  current = { ...current, ...overrides };
  return () => {
    current = previous;
  };
}

export function deps(): DataServiceDeps {
  return current;
}

/** The backend client, or the fixed error every operation gives without one. */
export async function requireClient(): Promise<SupabaseClient> {
  const client = await current.getClient();
  if (!client) throw new Error(NOT_INITIALIZED);
  return client;
}

export function nowIso(): string {
  return new Date(current.now()).toISOString();
}
