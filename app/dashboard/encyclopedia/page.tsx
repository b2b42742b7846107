import { EncyclopediaPage } from "@/web/story-bible";

export default function Page() {
  return <EncyclopediaPage />;
}
