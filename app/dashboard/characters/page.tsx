import { CharactersPage } from "@/web/story-bible";

export default function Page() {
  return <CharactersPage />;
}
