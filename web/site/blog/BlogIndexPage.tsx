"use client";

import Link from "next/link";
import { useEffect, useMemo, useState } from "react";
import { Calendar, ChevronLeft, ChevronRight, Search, X } from "lucide-react";
import type { BlogPost } from "@/content/blog";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { loadBlogPosts } from "./loader";
import { blogTags, cardTags, chooseText, filterPosts, formatBlogDate, pageOf, tagLabel } from "./model";
import { blogTexts, type BlogTexts } from "./texts";

function PostCard({ post, tags, language, texts }: { post: BlogPost; tags: readonly string[]; language: string; texts: BlogTexts }) {
  return (
    <Link
      href={`/blog/${post.slug}`}
      data-blog-card={post.slug}
      className="group flex flex-col rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-6 transition-shadow hover:shadow-lg"
    >
      <p className="flex items-center gap-2 text-xs text-[var(--text-tertiary)]">
        <Calendar aria-hidden="true" className="h-3.5 w-3.5" />
        {formatBlogDate(post.publishDate, language)}
      </p>
      <div className="mt-3 flex flex-wrap gap-2">
        {cardTags(post, tags, language).map((tag) => (
          <span key={tag} className="rounded-full bg-[var(--primary-container)] px-2.5 py-0.5 text-xs font-medium text-[var(--on-primary-container)]">
            {tagLabel(tag)}
          </span>
        ))}
      </div>
      <h2 className="mt-3 text-xl font-semibold text-[var(--text-primary)] group-hover:text-[var(--primary)]">{chooseText(post.title, language)}</h2>
      <p className="mt-2 line-clamp-3 text-sm text-[var(--text-secondary)]">{chooseText(post.description, language)}</p>
      <span className="mt-4 text-sm font-semibold text-[var(--primary)]">{`${texts.readMore} →`}</span>
    </Link>
  );
}

function Pager({ page, pageCount, onPage, texts }: { page: number; pageCount: number; onPage: (page: number) => void; texts: BlogTexts }) {
  if (pageCount <= 1) return null;
  const button = "inline-flex h-10 min-w-10 items-center justify-center rounded-full px-3 text-sm font-medium disabled:opacity-40";
  return (
    <nav aria-label="Pages" className="mt-10 flex items-center justify-center gap-2">
      <button type="button" aria-label={texts.previous} disabled={page === 1} onClick={() => onPage(page - 1)} className={cn(button, "border border-[var(--border-ui)]")}>
        <ChevronLeft aria-hidden="true" className="h-4 w-4" />
      </button>
      {Array.from({ length: pageCount }, (_, index) => index + 1).map((number) => (
        <button
          key={number}
          type="button"
          aria-current={number === page ? "page" : undefined}
          onClick={() => onPage(number)}
          className={cn(button, number === page ? "bg-[var(--primary)] text-[var(--on-primary)]" : "border border-[var(--border-ui)] text-[var(--text-primary)]")}
        >
          {number}
        </button>
      ))}
      <button type="button" aria-label={texts.next} disabled={page === pageCount} onClick={() => onPage(page + 1)} className={cn(button, "border border-[var(--border-ui)]")}>
        <ChevronRight aria-hidden="true" className="h-4 w-4" />
      </button>
    </nav>
  );
}

function Chip({ label, onRemove }: { label: string; onRemove: () => void }) {
  return (
    <span className="inline-flex items-center gap-1 rounded-full bg-[var(--surface-container)] py-1 pr-1 pl-3 text-xs text-[var(--text-primary)]">
      {label}
      <button type="button" aria-label={`${label} ×`} onClick={onRemove} className="rounded-full p-0.5 hover:bg-[var(--surface-state-active)]">
        <X aria-hidden="true" className="h-3 w-3" />
      </button>
    </span>
  );
}

export function BlogIndexPage() {
  const { language } = useLanguage();
  const texts = blogTexts(language);
  const [posts, setPosts] = useState<readonly BlogPost[]>([]);
  const [loading, setLoading] = useState(true);
  const [search, setSearch] = useState("");
  const [tag, setTag] = useState("");
  const [page, setPage] = useState(1);

  useEffect(() => {
    let live = true;
    void loadBlogPosts().then((loaded) => {
      if (!live) return;
      setPosts(loaded);
      setLoading(false);
    });
    return () => {
      live = false;
    };
  }, []);

  const tags = useMemo(() => blogTags(posts), [posts]);
  const listed = useMemo(() => filterPosts(posts, search, tag, language), [posts, search, tag, language]);
  const shown = pageOf(listed, page);
  const filtering = search !== "" || tag !== "";
  const clear = () => {
    setSearch("");
    setTag("");
    setPage(1);
  };

  return (
    <div className="mx-auto w-full max-w-6xl px-4 pt-28 pb-20 md:px-8 md:pt-36">
      <h1 className="text-4xl font-bold tracking-tight text-[var(--text-primary)] md:text-5xl">{texts.title}</h1>
      <p className="mt-4 text-lg text-[var(--text-secondary)]">{texts.subtitle}</p>
      {loading ? (
        <div role="status" aria-label="Loading" className="mt-16 flex justify-center">
          <span className="h-8 w-8 animate-spin rounded-full border-2 border-[var(--primary)] border-t-transparent" />
        </div>
      ) : (
        <>
          <div className="mt-10 rounded-3xl border border-[var(--border-ui)] bg-[var(--background-surface)] p-4">
            <div className="flex flex-col gap-3 md:flex-row">
              <label className="flex flex-1 items-center gap-2 rounded-full border border-[var(--border-ui)] px-4">
                <Search aria-hidden="true" className="h-4 w-4 text-[var(--text-tertiary)]" />
                <input
                  type="search"
                  value={search}
                  placeholder={texts.search}
                  aria-label={texts.search}
                  onChange={(event) => {
                    setSearch(event.target.value);
                    setPage(1);
                  }}
                  className="h-11 w-full bg-transparent text-sm text-[var(--text-primary)] outline-none"
                />
              </label>
              <select
                value={tag}
                aria-label={texts.allTags}
                onChange={(event) => {
                  setTag(event.target.value);
                  setPage(1);
                }}
                className="h-11 rounded-full border border-[var(--border-ui)] bg-transparent px-4 text-sm text-[var(--text-primary)]"
              >
                <option value="">{texts.allTags}</option>
                {tags.map((item) => (
                  <option key={item} value={item}>
                    {tagLabel(item)}
                  </option>
                ))}
              </select>
              {filtering && (
                <button type="button" onClick={clear} className="h-11 rounded-full px-5 text-sm font-medium text-[var(--primary)] hover:bg-[var(--surface-state-hover)]">
                  {texts.clear}
                </button>
              )}
            </div>
            {filtering && (
              <div className="mt-3 flex flex-wrap gap-2">
                {search !== "" && (
                  <Chip
                    label={texts.searchChip(search)}
                    onRemove={() => {
                      setSearch("");
                      setPage(1);
                    }}
                  />
                )}
                {tag !== "" && (
                  <Chip
                    label={texts.tagChip(tag)}
                    onRemove={() => {
                      setTag("");
                      setPage(1);
                    }}
                  />
                )}
              </div>
            )}
          </div>
          <p data-blog-count="" className="mt-6 text-sm text-[var(--text-secondary)]">
            {listed.length === 0 ? texts.noneCount : texts.showing(shown.first, shown.last, listed.length)}
          </p>
          {listed.length === 0 ? (
            <div className="mt-10 flex flex-col items-center rounded-3xl border border-dashed border-[var(--border-ui)] p-12 text-center">
              <Search aria-hidden="true" className="h-10 w-10 text-[var(--text-tertiary)]" />
              <h2 className="mt-4 text-xl font-semibold text-[var(--text-primary)]">{texts.emptyTitle}</h2>
              <p className="mt-2 max-w-md text-[var(--text-secondary)]">{texts.emptyHint}</p>
              <button type="button" onClick={clear} className="mt-6 h-10 rounded-full bg-[var(--primary)] px-5 text-sm font-semibold text-[var(--on-primary)]">
                {texts.clearFilters}
              </button>
            </div>
          ) : (
            <div className="mt-6 grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-3">
              {shown.posts.map((post) => (
                <PostCard key={post.slug} post={post} tags={tags} language={language} texts={texts} />
              ))}
            </div>
          )}
          <Pager page={page} pageCount={shown.pageCount} onPage={setPage} texts={texts} />
        </>
      )}
    </div>
  );
}
