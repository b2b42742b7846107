// A small in-memory stand-in for the backend client: tables with the query
// builder calls the data services use (filters, order, limit, counts,
// single rows, insert/update/upsert/delete returning rows), storage and
// auth. Every request is logged, answers arrive asynchronously (so that
// concurrent calls interleave as they do over the network), and a test can
// make any request fail.
import { randomUUID } from "node:crypto";

type Row = Record<string, any>;
type Filter = (row: Row) => boolean;

export interface LoggedRequest {
  table: string;
  op: "select" | "insert" | "update" | "upsert" | "delete";
  columns?: string;
  head?: boolean;
  filters: string[];
  payload?: unknown;
}

export interface FakeError {
  message: string;
  code?: string;
}

export class FakeBackend {
  tables: Record<string, Row[]> = {};
  log: LoggedRequest[] = [];
  storageLog: { op: string; args: unknown[] }[] = [];
  objects = new Map<string, { size: number; contentType?: string; cacheControl?: string }>();
  user: Row | null = null;
  /** Called before each table request; returning an error makes it fail. */
  failWhen: (request: LoggedRequest) => FakeError | null = () => null;
  storageFailWhen: (op: string, args: unknown[]) => FakeError | null = () => null;
  signedUrlDelay = 0;
  clock = () => Date.now();

  rows(table: string): Row[] {
    return (this.tables[table] ??= []);
  }

  signIn(user: Row): void {
    this.user = user;
  }

  client(): any {
    return {
      from: (table: string) => new Query(this, table),
      rpc: async (name: string, args: unknown) => {
        this.storageLog.push({ op: `rpc:${name}`, args: [args] });
        return { data: null, error: null };
      },
      auth: {
        getSession: async () => ({ data: { session: this.user ? { user: this.user, access_token: "token" } : null }, error: null }),
        getUser: async () =>
          this.user
            ? { data: { user: this.user }, error: null }
            : { data: { user: null }, error: { name: "AuthSessionMissingError", message: "Auth session missing!" } },
        signOut: async () => {
          this.user = null;
          return { error: null };
        },
      },
      storage: {
        from: (bucket: string) => ({
          upload: async (path: string, file: Blob, options: Row) => this.storageCall("upload", [bucket, path, options], () => {
            this.objects.set(path, { size: file.size, contentType: options.contentType, cacheControl: options.cacheControl });
            return { path };
          }),
          remove: async (paths: string[]) => this.storageCall("remove", [bucket, paths], () => {
            for (const path of paths) this.objects.delete(path);
            return paths.map((name) => ({ name }));
          }),
          download: async (path: string) => this.storageCall("download", [bucket, path], () => new Blob(["bytes"])),
          createSignedUrl: async (path: string, seconds: number) => {
            if (this.signedUrlDelay) await new Promise((r) => setTimeout(r, this.signedUrlDelay));
            return this.storageCall("createSignedUrl", [bucket, path, seconds], () => ({
              signedUrl: `https://storage.test/${path}?t=${this.clock()}`,
            }));
          },
        }),
      },
    };
  }

  private async storageCall(op: string, args: unknown[], run: () => unknown) {
    await Promise.resolve();
    this.storageLog.push({ op, args });
    const error = this.storageFailWhen(op, args);
    if (error) return { data: null, error };
    return { data: run(), error: null };
  }
}

function pick(row: Row, columns: string | undefined): Row {
  if (!columns || columns.trim() === "*") return { ...row };
  const out: Row = {};
  for (const column of columns.split(",").map((c) => c.trim())) out[column] = row[column];
  return out;
}

class Query implements PromiseLike<any> {
  private op: LoggedRequest["op"] = "select";
  private columns?: string;
  private head = false;
  private count = false;
  private payload: any;
  private upsertOptions: Row = {};
  private filters: Filter[] = [];
  private filterText: string[] = [];
  private orderBy: { column: string; ascending: boolean } | null = null;
  private limitTo: number | null = null;
  private mode: "many" | "single" | "maybe" = "many";
  private returning = false;

  constructor(
    private backend: FakeBackend,
    private table: string,
  ) {}

  select(columns = "*", options: { count?: string; head?: boolean } = {}) {
    if (this.op === "select") {
      this.columns = columns;
      this.head = !!options.head;
      this.count = options.count === "exact";
    } else {
      this.returning = true;
      this.columns = columns;
    }
    return this;
  }
  insert(rows: Row | Row[]) {
    this.op = "insert";
    this.payload = rows;
    return this;
  }
  update(values: Row) {
    this.op = "update";
    this.payload = values;
    return this;
  }
  upsert(rows: Row | Row[], options: Row = {}) {
    this.op = "upsert";
    this.payload = rows;
    this.upsertOptions = options;
    return this;
  }
  delete() {
    this.op = "delete";
    return this;
  }
  eq(column: string, value: unknown) {
    this.filters.push((row) => row[column] === value);
    this.filterText.push(`${column}=eq.${String(value)}`);
    return this;
  }
  in(column: string, values: unknown[]) {
    this.filters.push((row) => values.includes(row[column]));
    this.filterText.push(`${column}=in.(${values.join(",")})`);
    return this;
  }
  order(column: string, options: { ascending?: boolean } = {}) {
    this.orderBy = { column, ascending: options.ascending ?? true };
    return this;
  }
  limit(n: number) {
    this.limitTo = n;
    return this;
  }
  single() {
    this.mode = "single";
    return this;
  }
  maybeSingle() {
    this.mode = "maybe";
    return this;
  }
  // The real client's automatic retries of failed reads; the fake fails or
  // answers at once either way.
  retry(_enabled: boolean) {
    return this;
  }

  then<A, B>(onFulfilled?: ((value: any) => A | PromiseLike<A>) | null, onRejected?: ((reason: any) => B | PromiseLike<B>) | null) {
    return this.run().then(onFulfilled, onRejected);
  }

  private async run(): Promise<any> {
    // Let concurrent requests interleave, as they do over the network.
    await new Promise((resolve) => setTimeout(resolve, 0));
    const request: LoggedRequest = {
      table: this.table,
      op: this.op,
      columns: this.columns,
      head: this.head,
      filters: this.filterText,
      payload: this.payload,
    };
    this.backend.log.push(request);
    const error = this.backend.failWhen(request);
    if (error) return { data: null, error, count: null };

    const rows = this.backend.rows(this.table);
    const matches = () => rows.filter((row) => this.filters.every((f) => f(row)));
    const now = new Date(this.backend.clock()).toISOString();
    let result: Row[] = [];
    switch (this.op) {
      case "select":
        result = matches();
        if (this.orderBy) {
          const { column, ascending } = this.orderBy;
          result.sort((a, b) => (a[column] < b[column] ? -1 : a[column] > b[column] ? 1 : 0) * (ascending ? 1 : -1));
        }
        if (this.limitTo !== null) result = result.slice(0, this.limitTo);
        if (this.head) return { data: null, error: null, count: this.count ? result.length : null };
        break;
      case "insert": {
        const list = Array.isArray(this.payload) ? this.payload : [this.payload];
        for (const item of list) {
          if (item.id && rows.some((row) => row.id === item.id)) {
            return { data: null, error: { message: "duplicate key value violates unique constraint", code: "23505" } };
          }
        }
        result = list.map((item: Row) => ({ id: randomUUID(), created_at: now, updated_at: now, ...item }));
        rows.push(...result);
        break;
      }
      case "update":
        result = matches();
        for (const row of result) Object.assign(row, this.payload);
        break;
      case "upsert": {
        const list = Array.isArray(this.payload) ? this.payload : [this.payload];
        const key = this.upsertOptions.onConflict ?? "id";
        for (const item of list) {
          const existing = rows.find((row) => row[key] === item[key]);
          if (existing) {
            if (!this.upsertOptions.ignoreDuplicates) Object.assign(existing, item);
          } else {
            const row = { id: randomUUID(), created_at: now, updated_at: now, ...item };
            rows.push(row);
            result.push(row);
          }
        }
        break;
      }
      case "delete":
        result = matches();
        this.backend.tables[this.table] = rows.filter((row) => !result.includes(row));
        break;
    }
    const shaped = result.map((row) => pick(row, this.columns));
    if (this.op !== "select" && !this.returning) return { data: null, error: null };
    if (this.mode === "single") {
      return shaped.length === 1
        ? { data: shaped[0], error: null }
        : { data: null, error: { message: "JSON object requested, multiple (or no) rows returned", code: "PGRST116" } };
    }
    if (this.mode === "maybe") {
      return shaped.length > 1
        ? { data: null, error: { message: "multiple rows", code: "PGRST116" } }
        : { data: shaped[0] ?? null, error: null };
    }
    return { data: shaped, error: null };
  }
}
