// Test vocabulary for the backend acceptance suite: start a fresh service on
// a free port with a temporary data folder, make client-library clients,
// and sign people up.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient, type SupabaseClient } from '@supabase/supabase-js';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const backendBin = process.env.TOVIK_BACKEND_BIN ?? path.join(repo, 'build', 'tovik-backend');
export const publishableKey = 'sb_publishable_tovik-local-development-key0001';

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.listen(0, '127.0.0.1', () => {
      const addr = srv.address();
      if (addr && typeof addr === 'object') {
        const port = addr.port;
        srv.close(() => resolve(port));
      } else reject(new Error('no port'));
    });
  });
}

// With TOVIK_TEST_POSTGRES set (tools/with-postgres.sh), every service
// started here keeps its data in a fresh database of that server instead of
// SQLite in its data folder; the data folder keeps what is not in the
// database.
export const onPostgres = Boolean(process.env.TOVIK_TEST_POSTGRES);
let databases = 0;

function pgArgs(database: string): string[] {
  const { TOVIK_TEST_PG_HOST: host, TOVIK_TEST_PG_PORT: port, TOVIK_TEST_PG_USER: user } = process.env;
  return ['-h', host!, '-p', port!, '-U', user!, database];
}

export function postgresUrl(database: string): string {
  const { TOVIK_TEST_PG_HOST: host, TOVIK_TEST_PG_PORT: port, TOVIK_TEST_PG_USER: user } = process.env;
  return `postgresql://${user}@/${database}?host=${encodeURIComponent(host!)}&port=${port}`;
}

export function createDatabase(): string {
  databases += 1;
  const name = `tovik_${process.pid}_${databases}`;
  execFileSync(path.join(process.env.TOVIK_TEST_PG_BIN!, 'createdb'), pgArgs(name));
  return name;
}

// One value from a statement of the test's own, run through psql.
export function psqlValue(database: string, sql: string): string {
  return execFileSync(path.join(process.env.TOVIK_TEST_PG_BIN!, 'psql'), ['-X', '-q', '-t', '-A', '-c', sql, ...pgArgs(database)], {
    encoding: 'utf8',
  }).trim();
}

export interface Backend {
  url: string;
  dataDir: string;
  // The PostgreSQL database, when the service keeps its data in one.
  database?: string;
  // The service's signing secret, for tests that forge tokens.
  secret: () => string;
  log: () => string;
  stop: (signal?: NodeJS.Signals) => Promise<void>;
  restart: () => Promise<void>;
}

async function waitReady(url: string, child: ChildProcess) {
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`backend exited with ${child.exitCode}`);
    try {
      const res = await fetch(`${url}/auth/v1/health`);
      if (res.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('backend did not start');
}

// `existingDatabase`: share another service's PostgreSQL database; `engine`
// "sqlite" keeps the data in the folder even in the PostgreSQL pass.
export async function startBackend(
  extraArgs: string[] = [],
  existingDir?: string,
  existingDatabase?: string,
  engine?: 'sqlite',
): Promise<Backend> {
  if (!existsSync(backendBin)) throw new Error(`backend binary not found at ${backendBin}`);
  const dataDir = existingDir ?? mkdtempSync(path.join(tmpdir(), 'tovik-backend-test-'));
  const database = onPostgres && engine !== 'sqlite' ? (existingDatabase ?? createDatabase()) : undefined;
  const engineArgs = database ? ['--database', postgresUrl(database)] : [];
  let output = '';
  let child: ChildProcess;
  let url = '';
  const launch = async () => {
    const port = await freePort();
    url = `http://127.0.0.1:${port}`;
    child = spawn(backendBin, ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--threads', '4', ...engineArgs, ...extraArgs], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    child.stdout?.on('data', (d) => (output += d.toString()));
    child.stderr?.on('data', (d) => (output += d.toString()));
    await waitReady(url, child);
  };
  await launch();
  const backend: Backend = {
    get url() {
      return url;
    },
    dataDir,
    database,
    secret: () =>
      database
        ? psqlValue(database, "SELECT value FROM service_secrets WHERE name = 'jwt'")
        : readFileSync(path.join(dataDir, 'jwt-secret'), 'utf8').trim(),
    log: () => output,
    stop: async (signal: NodeJS.Signals = 'SIGTERM') => {
      if (child.exitCode === null && child.signalCode === null) {
        const done = new Promise((r) => child.once('exit', r));
        child.kill(signal);
        await done;
      }
      if (!existingDir && signal === 'SIGTERM') rmSync(dataDir, { recursive: true, force: true });
    },
    restart: async () => {
      await launch();
    },
  };
  return backend;
}

// Node 20 has no WebSocket; realtime is not exercised here, so the realtime
// client gets a stand-in constructor that is never called.
class NoWebSocket {
  constructor() {
    throw new Error('realtime is not part of these tests');
  }
}

export function client(url: string): SupabaseClient {
  return createClient(url, publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: NoWebSocket as unknown as never },
  });
}

let counter = 0;
export function uniqueEmail(label: string): string {
  counter += 1;
  return `${label}-${Date.now()}-${counter}@example.com`;
}

export interface Person {
  client: SupabaseClient;
  id: string;
  email: string;
  password: string;
  accessToken: string;
}

export async function signUp(url: string, label: string, metadata: Record<string, unknown> = {}): Promise<Person> {
  const c = client(url);
  const email = uniqueEmail(label);
  const password = 'correct horse battery';
  const { data, error } = await c.auth.signUp({ email, password, options: { data: metadata } });
  if (error) throw error;
  if (!data.session || !data.user) throw new Error('sign-up gave no session');
  return { client: c, id: data.user.id, email, password, accessToken: data.session.access_token };
}

// A raw request with the publishable key (and a bearer when given).
export async function raw(url: string, pathAndQuery: string, init: RequestInit & { token?: string } = {}) {
  const headers = new Headers(init.headers);
  if (!headers.has('apikey')) headers.set('apikey', publishableKey);
  if (init.token) headers.set('Authorization', `Bearer ${init.token}`);
  return fetch(`${url}${pathAndQuery}`, { ...init, headers });
}

// A request whose path is sent exactly as written (fetch would normalise
// "." and ".." segments before they reach the service).
export async function unnormalised(url: string, method: string, pathAsSent: string, headers: Record<string, string>, body = ''): Promise<number> {
  const { request } = await import('node:http');
  const u = new URL(url);
  return new Promise((resolve, reject) => {
    const req = request({ host: u.hostname, port: u.port, method, path: pathAsSent, headers: { ...headers, 'content-length': Buffer.byteLength(body) } }, (res) => {
      res.resume();
      res.on('end', () => resolve(res.statusCode ?? 0));
    });
    req.on('error', reject);
    req.end(body);
  });
}
