export const storyOpeningHooks = `
# Cómo empezar una historia: 14 ganchos probados que atrapan al lector

Una agente que lee manuscritos, alguien que hojea novedades en una librería y una lectora que descarga la muestra de un libro electrónico hacen exactamente lo mismo: leen la primera página y deciden si leen la segunda. El comienzo no necesita una explosión. Necesita hacer una promesa, plantear una pregunta y sonar como alguien a quien merece la pena escuchar.

A continuación tienes catorce tipos de gancho, cada uno con un ejemplo breve escrito para este artículo, por qué funciona y la trampa que conviene evitar. Los mejores comienzos suelen combinar dos o tres.

## Qué es un gancho y qué no lo es

Un gancho no es un truco. Es el primer borde visible del conflicto real de la historia. Un arranque que promete un misterio criminal y desemboca en una plácida saga familiar ha enganchado al lector equivocado, y el adecuado ya ha cerrado el libro. Los mejores comienzos parecen, vistos desde el final, inevitables: al terminar la novela vuelves a leerlos y encuentras el libro entero plegado dentro.

Por eso los ganchos funcionan mejor cuando nacen del personaje y de la situación, en lugar de atornillarse desde fuera. Cada uno de los catorce que siguen es una manera de dejar al descubierto, pronto y con nitidez, algo que ya es cierto en tu historia.

## Ganchos de acción

### 1. In medias res

Empieza en mitad de algo que ya está ocurriendo y deja que el lector se ponga al día.

> Cuando Ilse llegó al puente, el agua ya se había llevado la primera casa.

**Por qué funciona:** da impulso. El lector echa a correr antes de saber hacia dónde.

**Cuidado:** acción sin nadie que nos importe es ruido. Danos un detalle humano en mitad del caos.

### 2. La decisión

Arranca en el momento en que un personaje elige algo que ya no podrá deshacer.

> Tomás firmó la confesión a las 4:12 de la madrugada, con su mejor letra, por un asesinato que no había cometido.

**Por qué funciona:** toda decisión implica un motivo, y el lector quiere conocerlo.

**Cuidado:** la decisión tiene que importar en el primer capítulo, no solo en la página doscientos.

### 3. La cuenta atrás

Dile al lector que se acaba el tiempo.

> Faltaban nueve días para la boda y hacía tres que nadie veía a la novia.

**Por qué funciona:** un plazo convierte cada escena en una carrera.

**Cuidado:** respeta el reloj. Si el plazo deja de importar, el lector lo nota.

## Ganchos de misterio

### 4. La afirmación imposible

Empieza con algo que no puede ser cierto, contado como si fuera lo más normal del mundo.

> La mañana de su entierro, mi abuela hizo tortitas.

**Por qué funciona:** el lector necesita resolver la contradicción.

**Cuidado:** la explicación debe estar a la altura de la pregunta. Un sueño no es una respuesta.

### 5. El dato que se calla

Deja que el narrador sepa algo que el lector ignora, y que quede claro que se lo guarda.

> Nunca hablamos de lo que pasó en el lago, y después de aquel verano no volvimos jamás.

**Por qué funciona:** la curiosidad es un motor potente, y un narrador con un secreto se convierte al instante en una persona.

**Cuidado:** no alargues demasiado el misterio. Suelta pronto una parte del secreto para ganarte el derecho a guardar el resto.

### 6. El detalle extraño

Un objeto, un sonido o un comportamiento que no encaja.

> El nuevo inquilino pagaba el alquiler con monedas tan antiguas que el banco las mandaba a un museo.

**Por qué funciona:** la precisión indica que el autor sabe muy bien lo que hace.

**Cuidado:** el detalle debe crecer hasta convertirse en historia, no quedarse de adorno.

## Ganchos de voz

### 7. El narrador que se confía

Una voz en primera persona que habla directamente al lector, y con personalidad.

> Te lo digo ya: no soy una persona de fiar, pero miento de maravilla, y no es lo mismo.

**Por qué funciona:** la voz crea intimidad, y la intimidad hace que sigamos leyendo.

**Cuidado:** una voz encantadora sin nada que contar cansa en la página tres. Átala pronto a una situación.

### 8. La afirmación rotunda

Una opinión, una regla o una generalización que la historia pondrá a prueba.

> En toda familia hay alguien que lleva la lista de rencores. En la nuestra era el perro.

**Por qué funciona:** fija el tono y el tema a la vez, e invita al lector a discutir.

**Cuidado:** evita afirmaciones tan amplias que suenen a ensayo. Aterriza enseguida en estas personas.

### 9. La perspectiva insólita

Cuenta la historia desde un lugar en el que el lector nunca se ha situado.

> El faro llevaba cuarenta años viendo cómo los hermanos Harlan se ahogaban unos a otros a pequeños sorbos.

**Por qué funciona:** la novedad, y la promesa de ver lo conocido con ojos nuevos.

**Cuidado:** el recurso tiene que sostener un libro entero, o tienes que saber cuándo soltarlo.

## Ganchos de personaje y de mundo

### 10. El personaje en apuros

No una escena de acción, sino una persona en una situación a punto de empeorar.

> Dana había mentido en su currículum sobre su portugués, y el cliente acababa de aterrizar desde Lisboa.

**Por qué funciona:** simpatía más anticipación. Nos encogemos por dentro y seguimos leyendo para ver cómo se desarrolla.

**Cuidado:** el apuro debe revelar al personaje, no limitarse a preparar un gag.

### 11. El mundo corriente, con una grieta

Muestra la vida normal durante un párrafo y luego rómpela.

> Todos los jueves el mercado vendía pescado, pan y botas de segunda mano. Aquel jueves vendía también al marido de la señora Aldine, desaparecido desde marzo.

**Por qué funciona:** el lector aprende las reglas justo a tiempo para verlas saltar por los aires.

**Cuidado:** que la parte corriente sea breve. Lo normal solo interesa cuando está a punto de dejar de serlo.

### 12. El escenario como amenaza

Deja que el propio lugar sea el primer antagonista.

> La carretera de hielo abría seis semanas al año, y cada año se quedaba con un camión.

**Por qué funciona:** construye mundo y amenaza a la vez, algo especialmente útil en fantasía, ciencia ficción y thriller.

**Cuidado:** resiste la tentación del parte meteorológico. Un dato impactante vale más que tres párrafos de descripción.

## Ganchos de estructura

### 13. El salto adelante

Muestra un momento posterior de la historia y retrocede después hasta su origen.

> Dentro de seis meses estaré en un juzgado explicando por qué robé un caballo. Todo empezó así.

**Por qué funciona:** el lector sabe adónde lleva el camino y quiere ver cómo se llega hasta allí.

**Cuidado:** el salto adelante es una promesa. Si la escena posterior no cumple lo que insinuaba el comienzo, el lector se siente engañado.

### 14. El arranque con diálogo

Empieza con una réplica que arroje al lector en mitad de una relación.

> —Si vas a enterrarlo en el jardín —dijo mi madre—, al menos espera a que los vecinos estén en misa.

**Por qué funciona:** una conversación es un conflicto en miniatura, y una buena réplica retrata a dos personas de golpe.

**Cuidado:** el lector aún no sabe quién habla. Sitúa la réplica con un hablante y un lugar en la frase siguiente.

## Cómo elegir tu gancho

1. **Parte de la pregunta central de la historia.**
   - ¿Qué se va a preguntar el lector durante trescientas páginas? El comienzo debería plantear esa pregunta, u otra más pequeña de la misma familia.
2. **Cumple la promesa del género.**
   - Un thriller puede abrir con un cadáver. Una novela policiaca amable quizá no debería abrir con uno truculento.
3. **Escribe tres comienzos distintos.**
   - Usa tres ganchos diferentes de esta lista y léelos en voz alta al día siguiente. Uno sonará al libro.
4. **Revisa el comienzo cuando hayas terminado el borrador.**
   - Los primeros capítulos suelen escribirse antes de que el autor conozca la historia. Muchos descubren que su verdadero comienzo está dos o tres escenas más adelante.

## Ganchos según el género

Cada género acostumbra a sus lectores a cierto tipo de comienzo. No estás obligado a obedecer, pero conviene saber contra qué juegas.

- **Thriller y novela negra:** peligro, un cadáver, un plazo o un secreto en la primera página. Los ganchos de misterio y de cuenta atrás están aquí como en casa.
- **Fantasía y ciencia ficción:** un mundo extraño desde la primera línea, anclado en una persona. El detalle extraño y el escenario como amenaza trabajan por partida doble: construyen el mundo mientras enganchan.
- **Romántica:** la voz de uno de los protagonistas y un indicio de la persona que le pondrá la vida del revés. Abundan el personaje en apuros y el narrador que se confía.
- **Novela literaria:** voz, imagen y una pregunta sobre una vida. Funcionan bien la afirmación rotunda y la perspectiva insólita, y el lector concede más tiempo a un comienzo sereno.
- **Terror:** el mundo corriente con una grieta, y la sensación de que la grieta se va a ensanchar.

## Revisar un comienzo: un ejemplo práctico

Este es el primer borrador de un comienzo, de los que casi todos escribimos al entrar en una historia:

> Era una fría mañana de noviembre. Lena se levantó temprano, como siempre, y se preparó un café en la pequeña cocina de su piso, encima de la panadería. Vivía allí desde hacía seis años, desde el divorcio.

Nada de estas frases está mal, pero tampoco pasa nada en ellas. El lector recibe datos, no una pregunta. Ahora el mismo material, reordenado alrededor de un gancho:

> La panadería de abajo no había abierto, y en seis años no había dejado de abrir ni una sola vez. Lena, junto a la ventana, con el café enfriándose entre las manos, miraba la furgoneta del panadero parada en la escarcha, con la puerta del conductor abierta de par en par.

El frío, el piso, los seis años y la panadería siguen ahí. El divorcio puede esperar al capítulo dos. Lo que ha cambiado es que los datos sirven ahora a una pregunta: *¿qué le ha pasado al panadero?*

## Comienzos que conviene evitar

Algunos arranques son tan habituales que los agentes los citan por su nombre. No están prohibidos, pero empiezan el libro con desventaja.

- **El despertar:** el despertador, el desperezo, el vistazo al espejo. Todavía no ha pasado nada, y se nota.
- **El parte meteorológico:** descripción sin nadie que la mire.
- **El volcado de información:** tres párrafos de historia antes de que nadie hable o actúe.
- **El falso sueño:** una escena trepidante que resulta no haber ocurrido. El lector se siente engañado, y no lo olvida.

## La lista de la primera página

- **Una persona:** alguien a quien el lector pueda imaginar y por quien empiece a preocuparse.
- **Una pregunta:** algo que el lector quiera ver resuelto.
- **Una voz:** frases que solo podrían venir de este libro.
- **Una dirección:** la sensación de que las cosas están a punto de cambiar.

Si escribes varios comienzos en Tovik, puedes guardar cada candidato como un capítulo aparte y alternar entre ellos en el esquema hasta que uno se gane su sitio. Elijas el gancho que elijas, es una promesa. El resto del libro es la manera de cumplirla.

---

*¿Has dado con esa primera línea que no te suelta? [Empieza tu próximo capítulo en Tovik](/login) y sigue escribiendo mientras el gancho está fresco.*
`;
